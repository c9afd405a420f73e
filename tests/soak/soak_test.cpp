// The soak: the real main window through a million ticks and ten thousand Start/Stop cycles,
// checking the feed's invariants on every tick and the resident memory at the end.
//
// Full run (the default): --ticks=1000000 --cycles=10000. A shorter one: --short (100,000
// ticks, 1,000 cycles) or any --ticks=N --cycles=M. CTest runs the full soak in a normal build
// and a short one in a sanitizer build, where memory is not measured (the sanitizer keeps
// freed memory in quarantine; LeakSanitizer checks for leaks there instead).

#include "bar_label.h"
#include "chart/model/t_bar_series.h"
#include "chart/t_chart.h"
#include "feed/bar_feed.h"
#include "framework/application/application.h"
#include "resident_memory.h"
#include "runtime/format_settings.h"
#include "tests/support/error_box.h"
#include "tests/support/observed_form1.h"
#include "tests/support/timer_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLocale>
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace loomvane;

#if defined(__SANITIZE_ADDRESS__)
#define LOOMVANE_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LOOMVANE_SOAK_ASAN 1
#endif
#endif

namespace loomvane::soak {
namespace {

struct Plan
{
    long long ticks = 1'000'000;
    int cycles = 10'000;
};

Plan plan;

// Not judged under AddressSanitizer.
[[maybe_unused]] constexpr std::int64_t MaxGrowth = 1 << 20;
constexpr int PaintEvery = 1000;    // ticks
constexpr int LocaleSwitches = 40;  // spread over the run, the first four in the warm-up
constexpr int RestartOneIn = 10;    // cycles with a second Start part-way through
constexpr int DoubleStopOneIn = 20; // cycles whose Stop is pressed twice

// How the ticks are shared among the cycles: cut points drawn at random, so that runs from
// none to several hundred ticks long all occur.
std::vector<long long> cycleLengths(std::mt19937& rng)
{
    std::uniform_int_distribution<long long> cut(0, plan.ticks);
    std::vector<long long> cuts(std::size_t(plan.cycles - 1));
    for (auto& c : cuts)
        c = cut(rng);
    std::sort(cuts.begin(), cuts.end());
    std::vector<long long> lengths;
    long long previous = 0;
    for (const long long c : cuts) {
        lengths.push_back(c - previous);
        previous = c;
    }
    lengths.push_back(plan.ticks - previous);
    return lengths;
}

// Locales with different time separators, taken in turn through the change announcement the
// application object listens to.
const std::array<const char*, 4> locales{"C", "fi_FI", "en_US", "da_DK"};

// Drives the form and checks it against a model of the feed: n ticks since the last Start.
class Soak
{
public:
    explicit Soak(test::ObservedForm1& form) : form_(form) {}

    // An empty string when all holds, else what broke.
    std::string start()
    {
        form_.Button1->click();
        n_ = 0;
        if (form_.Series1->count() != 0 || form_.counter() != 0)
            return "Start left bars or a count";
        if (!test::isCounting(*form_.Timer1))
            return "Start did not switch the timer on";
        return {};
    }

    std::string stop()
    {
        form_.Button2->click();
        if (test::isCounting(*form_.Timer1))
            return "Stop left the timer on";
        return checkHeld();
    }

    std::string tick()
    {
        form_.Timer1->tick();
        ++n_;
        if (form_.counter() != n_)
            return "Counter " + std::to_string(form_.counter()) + ", bars added " +
                   std::to_string(n_);
        const auto& bars = form_.Series1->bars();
        if (bars.isEmpty())
            return "no bar after a tick";
        const auto& bar = bars.back();
        separatorOf_[std::size_t(n_ - 1) % MaxBars] = separator_;
        if (!isWellFormedLabel(bar.label, separators_[separator_]))
            return "malformed label '" + bar.label.toStdString() + "'";
        if (bar.y < 0 || bar.y > MaxBarValue || bar.y != double(int(bar.y)))
            return "value " + std::to_string(bar.y);
        return checkHeld();
    }

    // Paints the chart as the window would, and checks every label held, each with the
    // separator in use when its bar was added.
    std::string paint()
    {
        const QImage image = form_.Chart1->grab().toImage();
        if (image.isNull() || image.size() != form_.Chart1->size() * image.devicePixelRatio())
            return "the chart did not paint";
        const auto& bars = form_.Series1->bars();
        for (const auto& bar : bars) {
            const int sep = separatorOf_[std::size_t(bar.x) % MaxBars];
            if (!isWellFormedLabel(bar.label, separators_[sep]))
                return "held label '" + bar.label.toStdString() + "' changed";
        }
        return {};
    }

    void useLocale(int index)
    {
        const QLocale locale(QString::fromLatin1(locales[std::size_t(index)]));
        QLocale::setDefault(locale);
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
        separators_[index] = formatSettings().timeSeparator;
        separator_ = index;
    }

private:
    // Never more than MaxBars, consecutive X ending at the last bar added.
    std::string checkHeld() const
    {
        const auto& bars = form_.Series1->bars();
        const long long expected = std::min<long long>(n_, MaxBars);
        if (bars.size() != expected)
            return std::to_string(bars.size()) + " bars held after " + std::to_string(n_) +
                   " ticks";
        const long long first = n_ - expected;
        for (qsizetype i = 0; i < bars.size(); ++i) {
            if (bars[i].x != double(first + i))
                return "bar " + std::to_string(i) + " has X " + std::to_string(bars[i].x) +
                       ", wanted " + std::to_string(first + i);
        }
        return {};
    }

    test::ObservedForm1& form_;
    long long n_ = 0;
    int separator_ = 0;
    std::array<QString, locales.size()> separators_;
    std::array<int, MaxBars> separatorOf_{};
};

double mib(std::int64_t bytes)
{
    return double(bytes) / (1 << 20);
}

TEST(Soak, TheFeedKeepsItsInvariantsAndItsMemoryThroughTheWholeRun)
{
    ASSERT_GE(plan.cycles, 1);
    TApplication* app = TApplication::instance();
    ASSERT_NE(app, nullptr);
    auto* form = app->createForm<test::ObservedForm1>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));

    Soak soak(*form);
    std::mt19937 rng(20110307);
    const std::vector<long long> lengths = cycleLengths(rng);
    const int warmUpCycles = std::max(1, plan.cycles / 10);
    const int localeEvery = std::max(1, plan.cycles / LocaleSwitches);
    std::int64_t warm = -1;
    long long ticks = 0;
    int switches = 0;
    QElapsedTimer clock;
    clock.start();

#define SOAK_CHECK(step)                                                                           \
    do {                                                                                           \
        const std::string broke = (step);                                                          \
        ASSERT_TRUE(broke.empty()) << "cycle " << cycle << ", tick " << ticks << ": " << broke;    \
    } while (false)

    for (int cycle = 0; cycle < plan.cycles; ++cycle) {
        if (cycle % localeEvery == 0)
            soak.useLocale(switches++ % int(locales.size()));
        const long long length = lengths[std::size_t(cycle)];
        const long long restartAt = length > 0 && rng() % RestartOneIn == 0
                                        ? (long long)(rng() % std::uint64_t(length))
                                        : -1;
        SOAK_CHECK(soak.start());
        for (long long t = 0; t < length; ++t) {
            if (t == restartAt)
                SOAK_CHECK(soak.start()); // Start while running
            SOAK_CHECK(soak.tick());
            if (++ticks % PaintEvery == 0)
                SOAK_CHECK(soak.paint());
        }
        SOAK_CHECK(soak.stop());
        if (rng() % DoubleStopOneIn == 0)
            SOAK_CHECK(soak.stop());
        // The timer is off: the window repaints and whatever is posted is handled, and no
        // tick of the timer's own can slip in.
        QCoreApplication::processEvents();
        if (QMessageBox* box = loomvane::test::openErrorBox())
            FAIL() << "cycle " << cycle << ": an error box: " << box->text().toStdString();
        if (cycle + 1 == warmUpCycles)
            warm = residentBytes();
    }
#undef SOAK_CHECK

    const double seconds = double(clock.elapsed()) / 1000;
    const std::int64_t end = residentBytes();
    std::printf("soak: %lld ticks, %d Start/Stop cycles in %.1f s\n", ticks, plan.cycles, seconds);
    std::printf("soak: resident memory after warm-up (%d cycles) %.2f MiB, at the end %.2f MiB, "
                "growth %+.0f KiB\n",
                warmUpCycles, mib(warm), mib(end), double(end - warm) / 1024);
    EXPECT_EQ(ticks, plan.ticks);
#ifdef LOOMVANE_SOAK_ASAN
    std::printf("soak: memory growth not judged under AddressSanitizer\n");
#else
    ASSERT_GT(warm, 0) << "no VmRSS in /proc/self/status";
    EXPECT_LE(end - warm, MaxGrowth) << "resident memory grew over 1 MiB";
#endif
    app->destroyForms();
}

bool parseFlag(const char* arg, const char* name, long long& value)
{
    const std::size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0 || arg[n] != '=')
        return false;
    char* end = nullptr;
    value = std::strtoll(arg + n + 1, &end, 10);
    return end && *end == '\0' && end != arg + n + 1;
}

} // namespace
} // namespace loomvane::soak

int main(int argc, char** argv)
{
    using loomvane::soak::plan;
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        long long value = 0;
        if (std::strcmp(argv[i], "--short") == 0) {
            plan = {100'000, 1'000};
        } else if (loomvane::soak::parseFlag(argv[i], "--ticks", value) && value >= 0) {
            plan.ticks = value;
        } else if (loomvane::soak::parseFlag(argv[i], "--cycles", value) && value >= 1 &&
                   value <= 100'000'000) {
            plan.cycles = int(value);
        } else {
            std::fprintf(stderr, "usage: %s [--short | --ticks=N --cycles=M] [gtest flags]\n",
                         argv[0]);
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As at start-up: the locale's settings, the application object (which makes the Qt
    // application), then the unit that seeds the generator.
    loomvane::readFormatSettings();
    loomvane::TApplication app;
    initializeUnit1();
    const int result = RUN_ALL_TESTS();
    finalizeUnit1();
    return result;
}
