#include "framework/application/application.h"

#include "framework/application/application_title.h"
#include "framework/desktop/desktop_scaling.h"
#include "framework/desktop/desktop_title.h"
#include "framework/exceptions/exception_display.h"
#include "framework/exceptions/exception_report.h"
#include "framework/exceptions/exceptions.h"
#include "framework/form/form.h"
#include "runtime/format_settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <cstdio>

namespace loomvane {
namespace {

TApplication* theApplication = nullptr;

// The QApplication the application object makes: exceptions that escape event delivery
// despite the handler guard are caught here, the last point before Qt's own frames.
class GuardedQApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            reportCurrentException();
            return false;
        }
    }
};

} // namespace

// Re-reads the format settings when the system announces a locale change to the application.
class LocaleWatcher : public QObject
{
public:
    explicit LocaleWatcher(QCoreApplication* app) { app->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance())
            callGuarded([] { readFormatSettings(); });
        return false;
    }
};

TApplication::TApplication()
{
    if (theApplication)
        throw Exception(
            QCoreApplication::translate("TApplication", "There is already an application object"));
    if (!QCoreApplication::instance()) {
        argv0_ = QFile::encodeName(executableFilePath());
        if (argv0_.isEmpty())
            argv0_ = "loomvane";
        argv_[0] = argv0_.data();
        leaveDesktopScalingToForms();
        ownQApplication_ = std::make_unique<GuardedQApplication>(argc_, argv_);
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        throw Exception(QCoreApplication::translate(
            "TApplication", "The application object needs a widget application"));
    }
    // Only the main form's close ends the program (terminate()); an error box closing while
    // no other window shows must not.
    quitOnLastWindowClosed_ = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    title_ = titleFromFileName(executableFilePath());
    display_ = std::make_unique<ExceptionDisplay>();
    localeWatcher_ = std::make_unique<LocaleWatcher>(QCoreApplication::instance());
    theApplication = this;
}

TApplication::~TApplication()
{
    theApplication = nullptr;
    destroyForms();
    localeWatcher_.reset();
    display_.reset();
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed_);
}

TApplication* TApplication::instance()
{
    return theApplication;
}

void TApplication::setIcon(const QIcon& icon)
{
    icon_ = icon;
    QApplication::setWindowIcon(icon);
}

TForm* TApplication::mainForm() const
{
    return forms_.empty() ? nullptr : forms_.front().get();
}

void TApplication::adoptForm(std::unique_ptr<TForm> form)
{
    form->winId(); // the native window exists from now on
    if (forms_.empty())
        showTitleOnDesktop(*form, title_);
    forms_.push_back(std::move(form));
}

int TApplication::run()
{
    TForm* form = mainForm();
    if (!form)
        return 0;
    form->show();
    running_ = true;
    const int code = QApplication::exec();
    running_ = false;
    display_->closeAll();
    return code;
}

void TApplication::terminate()
{
    if (running_)
        QCoreApplication::exit(0);
}

void TApplication::destroyForms()
{
    display_->closeAll(); // an open error box goes before the windows it blocks
    // Newest first; the main form goes last.
    while (!forms_.empty())
        forms_.pop_back();
}

void TApplication::showException(const QString& message) noexcept
{
    try {
        display_->show(title_, message);
    } catch (...) {
        std::fputs("loomvane: an error could not be shown\n", stderr);
    }
}

std::unique_ptr<QApplication> TApplication::releaseQApplication()
{
    return std::move(ownQApplication_);
}

void showApplicationError(const QString& message)
{
    QMessageBox box(QMessageBox::Critical,
                    QCoreApplication::translate("TApplication", "Application Error"),
                    errorBoxText(message), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace loomvane
