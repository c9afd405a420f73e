#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <chrono>

namespace e2e {

// The tests' own session manager (test_session_manager.cpp) as a child: answering, or silent at
// one stage or another.
class SessionManagerProcess
{
public:
    enum class Mode { Answering, Silent, Mute, Unregistering };

    SessionManagerProcess() = default;
    ~SessionManagerProcess();
    SessionManagerProcess(const SessionManagerProcess&) = delete;
    SessionManagerProcess& operator=(const SessionManagerProcess&) = delete;

    // Returns an error text, empty once it listens.
    QString start(Mode mode);
    // The value for SESSION_MANAGER.
    QString address() const { return address_; }

    // Waits for the event line ("registered", "connecting", ...) to come, if it has not.
    bool waitFor(const QByteArray& event, std::chrono::milliseconds timeout);
    // "logout" or "die" (see the helper).
    void tell(const QByteArray& command);
    bool waitForEnd(std::chrono::milliseconds timeout);

    QByteArray events() const { return events_; }

private:
    void readEvents();

    QProcess process_;
    QString address_;
    QByteArray events_;
};

} // namespace e2e
