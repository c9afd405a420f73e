#pragma once

#include "framework/controls/timer.h"
#include "framework/layout/component_registry.h"

#include <QString>
#include <gtest/gtest.h>

namespace loomvane::test {

// A TTimer whose next start can be made to fail as if the system had no timer left.
class StarvedTimer : public TTimer
{
public:
    using TTimer::TTimer;

    void failNextStart() { failNextStart_ = true; }

protected:
    bool startCounting(int milliseconds) override
    {
        if (!failNextStart_)
            return TTimer::startCounting(milliseconds);
        failNextStart_ = false;
        return false;
    }

private:
    bool failNextStart_ = false;
};

// While it lives, every TTimer a layout makes is a StarvedTimer.
class StarvedTimers
{
public:
    StarvedTimers() : saved_(componentFactory(className()))
    {
        registerComponentClass(className(),
                               [](QObject* owner) -> QObject* { return new StarvedTimer(owner); });
    }
    ~StarvedTimers() { registerComponentClass(className(), saved_); }
    StarvedTimers(const StarvedTimers&) = delete;
    StarvedTimers& operator=(const StarvedTimers&) = delete;

private:
    static QString className() { return QStringLiteral("TTimer"); }
    ComponentFactory saved_;
};

// The timer a layout made while StarvedTimers lived.
inline StarvedTimer& starved(TTimer* timer)
{
    auto* starvedTimer = dynamic_cast<StarvedTimer*>(timer);
    EXPECT_NE(starvedTimer, nullptr) << "the layout was read without StarvedTimers";
    return *starvedTimer;
}

} // namespace loomvane::test
