/*
 * Runs the helper session manager as a child process and follows it through its standard output,
 * which gathers in one growing buffer. The address is known only once start() has succeeded.
 */
#include "session_manager_process.h"

#include "../child_process.h"

#include <QTest>

namespace e2e {

SessionManagerProcess::~SessionManagerProcess()
{
    process_.closeWriteChannel(); // its way to end quietly
    if (!process_.waitForFinished(3000))
        endChild(process_);
}

QString SessionManagerProcess::start(Mode mode)
{
    prepareChild(process_);
    process_.setStandardInputFile({}); // prepareChild gave it an empty one; this one takes commands
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Indexed by Mode's value, so the order must match the enumerators: Mute is 2, "mute".
    const char* modes[] = {"answering", "silent", "mute", "unregistering"};
    process_.start(QStringLiteral(LOOMVANE_E2E_SESSION_MANAGER),
                   {QLatin1String(modes[static_cast<int>(mode)])});
    if (!process_.waitForStarted(10000))
        return QStringLiteral("the session manager did not start: ") + process_.errorString();
    const bool listening = QTest::qWaitFor(
        [&] {
            readEvents();
            return events_.startsWith("listening ") && events_.contains('\n');
        },
        10000);
    if (!listening)
        return QStringLiteral("the session manager gave no address");
    const QByteArray first = events_.left(events_.indexOf('\n'));
    // sizeof counts the terminating null too: 11 - 1 skips the prefix's 10 characters.
    address_ = QString::fromLatin1(first.mid(int(sizeof "listening ") - 1));
    return {};
}

void SessionManagerProcess::readEvents()
{
    process_.waitForReadyRead(0);
    events_ += process_.readAllStandardOutput();
}

bool SessionManagerProcess::waitFor(const QByteArray& event, std::chrono::milliseconds timeout)
{
    return QTest::qWaitFor(
        [&] {
            readEvents();
            // Nothing is ever removed from events_, so an event that came before this call matches
            // at once, even a second time. The first event's leading newline is the one ending the
            // "listening" line.
            return events_.contains("\n" + event + "\n");
        },
        int(timeout.count()));
}

void SessionManagerProcess::tell(const QByteArray& command)
{
    process_.write(command + "\n");
    process_.waitForBytesWritten(5000);
}

bool SessionManagerProcess::waitForEnd(std::chrono::milliseconds timeout)
{
    // waitForFinished returns false for a process that has already ended, so the state is checked
    // first.
    return process_.state() == QProcess::NotRunning ||
           process_.waitForFinished(int(timeout.count()));
}

} // namespace e2e
