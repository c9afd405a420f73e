#pragma once

#include "framework/controls/notify_event.h"
#include "framework/exceptions/write_errors.h"

#include <QObject>
#include <QTimer>

namespace loomvane {

// A message-driven timer: while Enabled it fires OnTimer every Interval milliseconds.
// Switching it on when it is already on leaves its period alone; Interval 0 means no ticks.
// Written as a property, a start that fails is kept for takeWriteError() instead of thrown.
class TTimer : public QObject, public WriteErrors
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ isEnabled WRITE writeEnabled)
    Q_PROPERTY(int Interval READ interval WRITE writeInterval)
    Q_PROPERTY(loomvane::NotifyEvent OnTimer READ onTimer WRITE setOnTimer)

public:
    static constexpr int DefaultInterval = 1000;

    explicit TTimer(QObject* owner = nullptr);

    bool isEnabled() const { return enabled_; }
    // Throws EOutOfResources ("Not enough timers available") when the timer cannot start;
    // it is then left off.
    void setEnabled(bool on);
    int interval() const { return interval_; }
    // Negative values count as 0. A running timer starts a new period with the new interval,
    // and throws as setEnabled does when that start fails.
    void setInterval(int milliseconds);
    NotifyEvent onTimer() const { return onTimer_; }
    void setOnTimer(const NotifyEvent& handler) { onTimer_ = handler; }

    // One tick, delivered exactly as the running timer delivers it (through the guard).
    void tick();

protected:
    // Starts the Qt timer with that period; false when the system has no timer left.
    virtual bool startCounting(int milliseconds);

private:
    void writeEnabled(bool on) noexcept;
    void writeInterval(int milliseconds) noexcept;
    // Starts or stops the Qt timer after Enabled or Interval changed.
    void applyState();

    QTimer timer_{this}; // its child, so whether and when it counts can be seen from outside
    bool enabled_ = true;
    int interval_ = DefaultInterval;
    NotifyEvent onTimer_;
};

} // namespace loomvane
