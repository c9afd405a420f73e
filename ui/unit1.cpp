/*
 * Connects the form's buttons and timer to the feed functions, which work on the counter, series
 * and clock the form holds. The handlers dereference Series1 and Timer1, so a layout must have
 * filled those fields first.
 */
#include "ui/unit1.h"

#include "chart/model/t_bar_series.h"
#include "chart/t_chart.h"
#include "feed/bar_feed.h"
#include "runtime/clock.h"
#include "runtime/random.h"
#include "ui/chart_components.h"

#include <utility>

namespace loomvane {

// An empty clock is replaced by the system's, so clock_ can be called on every tick.
TForm1::TForm1(WithoutLayout, QWidget* parent, Clock clock)
    : TForm(parent), clock_(clock ? std::move(clock) : [] { return SystemClock{}.now(); })
{
}

TForm1::TForm1(QWidget* parent, Clock clock) : TForm1(WithoutLayout{}, parent, std::move(clock))
{
    // Must come before the read, which looks up the chart classes by name.
    registerChartComponents();
    readLayoutResource(QStringLiteral(":/ui/unit1.layout"));
}

void TForm1::Button1Click(QObject*)
{
    loomvane::startFeed(Counter, *Series1, *Timer1);
}

void TForm1::Button2Click(QObject*)
{
    loomvane::stopFeed(*Timer1);
}

void TForm1::Timer1Timer(QObject*)
{
    // The form's clock, as the feed asks for one.
    struct FeedClock
    {
        const Clock& read;
        QDateTime now() const { return read(); }
    };
    loomvane::tickFeed(Counter, *Series1, loomvane::Random::instance(), FeedClock{clock_});
}

namespace {
int unit1InitCount = 0;
}

void initializeUnit1()
{
    // Calls nest: after two initialisations and one clean-up the count is 1, so another does not
    // reseed.
    if (unit1InitCount++ != 0)
        return;
    loomvane::Random::randomize();
}

void finalizeUnit1()
{
    // Below zero, the next initialisation would skip seeding.
    if (unit1InitCount > 0)
        --unit1InitCount;
}

} // namespace loomvane
