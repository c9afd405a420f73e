/*
 * Queues error texts and opens them one after another from the event loop. show() adds an entry,
 * schedule() posts a zero timer, openBox() takes the front entry, and boxFinished() schedules the
 * next. box_ and scheduled_ together hold back a new timer while a box is open or an opening is
 * pending.
 */
#include "framework/exceptions/exception_display.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace loomvane {

QString errorBoxText(QStringView message)
{
    QString text = message.toString();
    // Compares character codes: "Disk full" gains a stop, "Stop!" does not because '!' is below
    // '.', and "Retry?" becomes "Retry?.".
    if (!text.isEmpty() && text.back().unicode() > u'.')
        text += u'.';
    return text;
}

ExceptionDisplay::ExceptionDisplay(QObject* parent) : QObject(parent) {}

ExceptionDisplay::~ExceptionDisplay()
{
    closeAll();
}

void ExceptionDisplay::show(const QString& caption, const QString& message)
{
    const QString text = errorBoxText(message);
    // Texts are compared with the stop added, so "Disk full" and "Disk full." are one error;
    // captions do not count. boxText_ matters only while box_ is set, since closeAll() leaves it
    // filled.
    const bool known = (box_ && text == boxText_) ||
                       std::any_of(queue_.begin(), queue_.end(),
                                   [&](const Entry& entry) { return entry.text == text; });
    if (known || queue_.size() >= MaxWaiting)
        return;
    queue_.push_back({caption, text});
    schedule();
}

void ExceptionDisplay::closeAll()
{
    queue_.clear();
    if (box_) {
        QMessageBox* box = box_;
        box_ = nullptr;
        delete box;
    }
}

void ExceptionDisplay::schedule()
{
    if (scheduled_ || box_)
        return;
    scheduled_ = true;
    QTimer::singleShot(0, this, &ExceptionDisplay::showNext);
}

void ExceptionDisplay::showNext()
{
    // Called from the event loop: nothing may escape, not even a failed allocation.
    try {
        openBox();
    } catch (...) {
        std::fputs("loomvane: an error could not be shown\n", stderr);
    }
}

void ExceptionDisplay::openBox()
{
    // Cleared before anything can throw, so a failed opening does not block later calls to
    // schedule(). The queue may be empty here if closeAll() ran after the timer was posted.
    scheduled_ = false;
    if (box_ || queue_.empty())
        return;
    const Entry entry = queue_.front();
    queue_.pop_front();

    // Taken before the box is shown, because showing it moves activation and focus.
    restoreWindow_ = QApplication::activeWindow();
    restoreFocus_ = QApplication::focusWidget();
    // No parent: the box must outlive any window, and ApplicationModal blocks them all.
    auto* box = new QMessageBox(QMessageBox::Critical, entry.caption, entry.text, QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText); // a message is never markup
    box->setWindowModality(Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::finished, this, &ExceptionDisplay::boxFinished);
    box_ = box;
    boxText_ = entry.text;
    box->show();
}

void ExceptionDisplay::boxFinished()
{
    // The closed box is deleted later, so box_ must be cleared here or schedule() would still see
    // an open box and the queue would stall.
    box_ = nullptr;
    boxText_.clear();
    if (restoreWindow_)
        restoreWindow_->activateWindow();
    if (restoreFocus_ && restoreFocus_->isEnabled())
        restoreFocus_->setFocus(Qt::ActiveWindowFocusReason);
    restoreWindow_ = nullptr;
    restoreFocus_ = nullptr;
    schedule();
}

} // namespace loomvane
