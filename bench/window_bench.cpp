// What Loomvane's window costs per frame and per tick, beside the floor window (a bare Qt
// window with two buttons and a label, bench/startup/floor_window.h) measured in the same run.
// The real TForm1 is built as the program builds it and shown on the offscreen platform; the
// feed fills its 20 bars with a clock that moves one second per tick. Each metric is timed
// BENCH_N times (default 1000) after 50 warm-ups, by turns with its floor figure, and printed as
//   metric=<name> median_us=<v> min_us=<v> max_us=<v>
// render: Chart1 rendered into an image of its size; update: one tick of the feed, the event
// loop's repaint, and that render; the same at twice and four times the area, and, in a child
// run at device pixel ratio 2, at that ratio. floor_render and floor_update are the floor
// window's whole picture, and its tick (the next bar's time into its label) with repaint.

#include "chart/t_chart.h"
#include "floor_window.h"
#include "framework/application/application.h"
#include "runtime/format_settings.h"
#include "runtime/random.h"
#include "ui/unit1.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using namespace loomvane;

namespace {

constexpr int WarmUps = 50;
const QSize ChartSize(497, 273);
const QSize FloorSize(522, 362);

int runs()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("BENCH_N", &ok);
    return ok && n > 0 ? n : 1000;
}

void print(const QByteArray& name, std::vector<double>& us)
{
    std::sort(us.begin(), us.end());
    const size_t n = us.size();
    const double median = n % 2 ? us[n / 2] : (us[n / 2 - 1] + us[n / 2]) / 2;
    std::printf("metric=%s median_us=%.1f min_us=%.1f max_us=%.1f\n", name.constData(), median,
                us.front(), us.back());
    std::fflush(stdout);
}

// Times the floor's work and the program's by turns, so that both see the same machine: a
// busy moment slows both, not one of them.
void reportBeside(const QByteArray& floorName, const std::function<void()>& floorWork,
                  const QByteArray& name, const std::function<void()>& work)
{
    for (int i = 0; i < WarmUps; ++i) {
        floorWork();
        work();
    }
    std::vector<double> floorUs;
    std::vector<double> us;
    QElapsedTimer timer;
    for (int i = 0; i < runs(); ++i) {
        timer.start();
        floorWork();
        floorUs.push_back(double(timer.nsecsElapsed()) / 1000);
        timer.start();
        work();
        us.push_back(double(timer.nsecsElapsed()) / 1000);
    }
    print(floorName, floorUs);
    print(name, us);
}

// The feed's clock for both windows: one second further at every reading, that is every tick.
QDateTime tickingClock()
{
    static QDateTime next(QDate(2011, 3, 7), QTime(9, 5, 2));
    const QDateTime now = next;
    next = next.addSecs(1);
    return now;
}

// The event loop's work for a tick, to the repaint: the chart asks for its repaint from a call
// queued by the tick, so the repaint's request is posted one round later.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QSize scaled(const QSize& size, double factor)
{
    return QSize(int(std::lround(size.width() * factor)), int(std::lround(size.height() * factor)));
}

// The chart and the floor, each with its sides times `side`, at a pixel ratio; suffix names
// the metrics.
void measure(TForm1& form, FloorWindow& floor, double side, qreal ratio, const QByteArray& suffix)
{
    const QSize chartSize = scaled(ChartSize, side);
    form.Chart1->resize(chartSize);
    // The buttons below the chart, as a window of that size would have them: left where they
    // are, a chart grown over them would repaint them with every tick.
    const int below = form.Chart1->geometry().bottom() + 15;
    form.Button1->move(form.Button1->x(), std::max(form.Button1->y(), below));
    form.Button2->move(form.Button2->x(), std::max(form.Button2->y(), below));
    floor.resize(scaled(FloorSize, side));
    QCoreApplication::processEvents();
    QImage chartImage(chartSize * ratio, QImage::Format_ARGB32_Premultiplied);
    chartImage.setDevicePixelRatio(ratio);
    const auto render = [&] { form.Chart1->render(&chartImage); };
    const auto update = [&] {
        form.Timer1->tick();
        settle();
        render();
    };
    QImage floorImage(floor.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    floorImage.setDevicePixelRatio(ratio);
    const auto floorRender = [&] { floor.render(&floorImage); };
    const auto floorUpdate = [&] {
        floor.tick();
        settle();
        floorRender();
    };
    reportBeside("floor_render" + suffix, floorRender, "render" + suffix, render);
    reportBeside("floor_update" + suffix, floorUpdate, "update" + suffix, update);
}

// The ratio-2 figures come from a run of this program with Qt scaling the whole window by 2,
// so the window's own repaint and the render share the ratio, as on such a screen.
int measureInChild(const char* program)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    env.insert(QStringLiteral("LOOMVANE_BENCH_RATIO"), QStringLiteral("2"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QString::fromLocal8Bit(program), {});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit)
        return 1;
    return child.exitCode();
}

bool waitExposed(const QWidget& window)
{
    const QDeadlineTimer deadline(10000);
    while (!window.windowHandle() || !window.windowHandle()->isExposed()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

int main(int, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool ratioRun = qEnvironmentVariableIntValue("LOOMVANE_BENCH_RATIO") == 2;
    loomvane::readFormatSettings();
    loomvane::TApplication app;
    initializeUnit1();
    loomvane::Random::instance().setSeed(20110307);

    auto* form = app.createForm<TForm1>(nullptr, tickingClock);
    form->show();
    FloorWindow floor;
    floor.setClock(tickingClock);
    floor.show();
    if (!waitExposed(*form) || !waitExposed(floor)) {
        std::fprintf(stderr, "window_bench: the windows were not shown\n");
        return 1;
    }
    // Start, then let the bench drive the ticks instead of the 1 s timer.
    form->Button1->click();
    form->Button2->click();
    for (int i = 0; i < 20; ++i)
        form->Timer1->tick();
    QCoreApplication::processEvents();

    int code = 0;
    if (ratioRun) {
        measure(*form, floor, 1, 2, "_dpr2");
    } else {
        measure(*form, floor, 1, 1, "");
        // Twice and four times the area: each side by the square root of 2, and by 2.
        measure(*form, floor, std::sqrt(2.0), 1, "_area2x");
        measure(*form, floor, 2, 1, "_area4x");
        code = measureInChild(argv[0]);
    }
    app.destroyForms();
    return code;
}
