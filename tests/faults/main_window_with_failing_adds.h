#pragma once

#include "tests/faults/failing_series.h"
#include "tests/support/main_window.h"

namespace loomvane::faults {

// The real main window, its series one whose next add can be made to fail.
class MainWindowWithFailingAdds : public testing::MainWindow
{
protected:
    FailingBarSeries& series() { return FailingBarSeries::of(form->Series1); }

private:
    // Made before SetUp makes the window, gone after TearDown.
    FailingSeriesInPlace inPlace_;
};

} // namespace loomvane::faults
