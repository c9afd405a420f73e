/*
 * Forwards the form's button and timer events to the bar feed, which works on the form's own
 * Counter, Series1 and Timer1. The handlers dereference those pointers, so a layout must have
 * filled them first.
 */
#include "ui/unit1.h"

#include "chart/model/t_bar_series.h"
#include "chart/t_chart.h"
#include "feed/bar_feed.h"
#include "runtime/clock.h"
#include "runtime/random.h"
#include "ui/chart_components.h"

namespace loomvane {

TForm1::TForm1(WithoutLayout, QWidget* parent) : TForm(parent) {}

TForm1::TForm1(QWidget* parent) : TForm1(WithoutLayout{}, parent)
{
    // Must precede the read, which looks up chart classes by name.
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

// The form's clock, as the feed asks for one.
struct TForm1::Clock
{
    const TForm1& form;
    QDateTime now() const { return form.now(); }
};

QDateTime TForm1::now() const
{
    return SystemClock{}.now();
}

void TForm1::Timer1Timer(QObject*)
{
    // Clock calls the virtual now(), so a subclass's override sets the feed's time.
    loomvane::tickFeed(Counter, *Series1, loomvane::Random::instance(), Clock{*this});
}

namespace {
int unit1InitCount = 0;
}

void initializeUnit1()
{
    // Counts even when it returns early: after two calls, one finalizeUnit1() leaves 1, and the
    // next call still won't reseed.
    if (unit1InitCount++ != 0)
        return;
    loomvane::Random::randomize();
}

void finalizeUnit1()
{
    if (unit1InitCount > 0)
        --unit1InitCount;
}

} // namespace loomvane
