#pragma once

#include "framework/controls/timer.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace loomvane::test {

// The Qt timer a TTimer counts with, its one child.
inline const QTimer* qtTimerOf(const TTimer& timer)
{
    const auto* qtTimer = timer.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_NE(qtTimer, nullptr) << "a TTimer counts with a QTimer of its own";
    return qtTimer;
}

// Whether the Qt timer is counting.
inline bool isCounting(const TTimer& timer)
{
    const QTimer* qtTimer = qtTimerOf(timer);
    return qtTimer && qtTimer->isActive();
}

// The milliseconds to its next tick, -1 when it is not counting.
inline int remainingTime(const TTimer& timer)
{
    const QTimer* qtTimer = qtTimerOf(timer);
    return qtTimer ? qtTimer->remainingTime() : -1;
}

} // namespace loomvane::test
