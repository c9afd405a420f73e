#pragma once

#include "bar_reading.h"
#include "loomvane_window.h"
#include "program_run.h"
#include "qt_printers.h"
#include "x_session.h"
#include "x_window.h"

#include <QTest>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace e2e {

// A test with its own X desktop and the program under test on it. Everything it starts is
// ended when the test ends, passed or failed; a failure report carries the programs' output
// and the server's and window manager's logs.
class LoomvaneDesktop : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program (the one under test unless another binary is named) on the desktop;
    // nullptr (and a failure) when it cannot start.
    ProgramRun* launch(const QString& program = {});
    // The same, with settings applied to the run before it starts.
    ProgramRun* launch(const std::function<void(ProgramRun&)>& settings);
    // Waits for the program's main window, mapped and drawn (something shows in drawnArea).
    std::optional<XWindow> waitForWindow(ProgramRun& program,
                                         const QRect& drawnArea = layout::startButton);
    // Starts the program and waits for its window.
    std::optional<XWindow> launchWindow(ProgramRun** program = nullptr);

    // The red bars the chart shows now; nullopt when no screenshot could be taken.
    static std::optional<std::vector<SeenBar>> bars(const XWindow& window);
    // Waits until the number of bars seen satisfies the predicate; returns the last count seen
    // (-1 when no screenshot could be taken) and whether the predicate held.
    template <typename Predicate>
    static std::pair<bool, int> waitForBarCount(const XWindow& window, Predicate&& wanted,
                                                std::chrono::milliseconds timeout)
    {
        int seen = -1;
        const bool held = QTest::qWaitFor(
            [&] {
                const auto now = bars(window);
                seen = now ? static_cast<int>(now->size()) : -1;
                return seen >= 0 && wanted(seen);
            },
            int(std::chrono::milliseconds(timeout).count()));
        return {held, seen};
    }

    static QPoint centreOf(const QRect& rect) { return rect.center(); }

    XSession session_;

private:
    // Declared after the session, so the programs end before their display does.
    std::vector<std::unique_ptr<ProgramRun>> runs_;
};

// Seconds gone since a moment, as a double for messages and bounds.
double secondsSince(std::chrono::steady_clock::time_point moment);

} // namespace e2e
