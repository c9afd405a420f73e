#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <deque>

class QWidget;

namespace loomvane {

// The text of an error box: the message, with a full stop appended when the message is not
// empty and its last character's code is greater than that of the full stop.
QString errorBoxText(QStringView message);

// Shows escaped exceptions one at a time in application-modal stop boxes. The box is opened
// from the event loop, not from inside the failing handler, and without a nested loop, so
// timers (the one that failed included) keep ticking while it is open. Errors that arrive
// while a box is open wait their turn; one whose text is already open or waiting is dropped,
// so a timer failing on every tick does not pile up boxes.
class ExceptionDisplay : public QObject
{
    Q_OBJECT

public:
    static constexpr std::size_t MaxWaiting = 16;

    explicit ExceptionDisplay(QObject* parent = nullptr);
    ~ExceptionDisplay() override;

    void show(const QString& caption, const QString& message);
    // Drops the waiting errors and closes the open box (the program is ending).
    void closeAll();

private:
    struct Entry
    {
        QString caption;
        QString text;
    };

    void schedule();
    void showNext();
    void openBox();
    void boxFinished();

    std::deque<Entry> queue_;
    QPointer<QMessageBox> box_;
    QString boxText_;
    QPointer<QWidget> restoreWindow_;
    QPointer<QWidget> restoreFocus_;
    bool scheduled_ = false;
};

} // namespace loomvane
