#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QApplication;

namespace loomvane {

class ExceptionDisplay;
class LocaleWatcher;
class TForm;

// The application object, one per process: the title and icon, the forms it owns (the first
// is the main window), the event loop, and the display of exceptions that escape handlers.
class TApplication
{
public:
    // Uses the process's QApplication, or, when there is none yet, makes one that is given
    // no command-line arguments and catches what escapes event delivery as a last net.
    // Throws Exception when another application object exists.
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    static TApplication* instance();

    // From the executable's file name; the caption of error boxes and, on the desktop, the
    // application's name (desktop_title.h).
    QString title() const { return title_; }
    // Every window's icon (and so the taskbar's).
    QIcon icon() const { return icon_; }
    void setIcon(const QIcon& icon);

    // Creates a form owned by the application object; the first one becomes the main form.
    // Its native window exists when this returns. What the constructor throws goes on.
    template <class T, class... Args> T* createForm(Args&&... args)
    {
        auto form = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = form.get();
        adoptForm(std::move(form));
        return raw;
    }
    TForm* mainForm() const;

    // Shows the main form and handles events until it closes (or the loop is asked to quit);
    // returns the loop's exit code.
    int run();
    // Asks the event loop to end; closing the main form calls this.
    void terminate();
    // The end-of-program clean-up: closes the error boxes and destroys every form with its
    // components.
    void destroyForms();

    // Shows an error box with this message, captioned with the title, from the event loop.
    void showException(const QString& message) noexcept;

    // Hands over the QApplication this object made (null when it made none), so that it
    // outlives the application object.
    std::unique_ptr<QApplication> releaseQApplication();

private:
    void adoptForm(std::unique_ptr<TForm> form);

    // Storage for the QApplication's argc/argv, which must outlive it.
    int argc_ = 1;
    QByteArray argv0_;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> ownQApplication_;

    QString title_;
    QIcon icon_;
    std::unique_ptr<ExceptionDisplay> display_;
    std::unique_ptr<LocaleWatcher> localeWatcher_;
    std::vector<std::unique_ptr<TForm>> forms_;
    bool running_ = false;
    bool quitOnLastWindowClosed_ = true;
};

// Shows a blocking stop box captioned "Application Error": for failures before the event
// loop runs, when no handler and so no application display is involved.
void showApplicationError(const QString& message);

} // namespace loomvane
