// Times how long a program takes from its spawn to its window mapped and first painted.
// Plain xcb and no toolkit, so that the probe costs little and measures only the program.
#include "probe_session.h"
#include "run_stats.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <map>

using namespace loomvane::bench;

namespace {

// One series of figures per program: mapped, painted, CPU used by the first paint.
struct Timings
{
    std::vector<double> mapped;
    std::vector<double> painted;
    std::vector<double> cpu;
};

struct Figure
{
    const char* name;
    std::vector<double> Timings::*series;
};
const Figure figures[] = {
    {"mapped_ms", &Timings::mapped}, {"painted_ms", &Timings::painted}, {"cpu_ms", &Timings::cpu}};

// Starts and closes the target once; false when the program did not end cleanly.
bool measureOnce(XDisplay& display, const ProbeOptions& options, const ProbeTarget& target,
                 const char* kind, int run, Timings& timings)
{
    StartedProgram program = startProgram(display, target, options.timeout);
    const ProgramEnd end = closeProgram(display, program, options.closeTimeout);
    const StartupTimes& t = program.times;
    std::printf("%s %s %d mapped_ms=%.1f painted_ms=%.1f cpu_ms=%.1f end=\"%s\"\n", kind,
                target.name.c_str(), run, t.mappedMs, t.paintedMs, t.cpuMs, end.how.c_str());
    std::fflush(stdout);
    timings.mapped.push_back(t.mappedMs);
    timings.painted.push_back(t.paintedMs);
    timings.cpu.push_back(t.cpuMs);
    return end.clean;
}

int measure(XDisplay& display, const ProbeOptions& options)
{
    std::vector<const ProbeTarget*> targets{&options.target};
    if (options.baseline)
        targets.push_back(&*options.baseline);
    for (const ProbeTarget& compared : options.compared)
        targets.push_back(&compared);
    std::map<const ProbeTarget*, Timings> timings;
    bool clean = true;
    Timings discarded;
    for (int run = 1; run <= options.warmups; ++run)
        for (const ProbeTarget* target : targets)
            clean &= measureOnce(display, options, *target, "warmup", run, discarded);
    // By turns, so that a drift of the machine's load falls on all alike; each run starts one
    // further along, so that none is always the one started after a given other.
    const std::size_t turns = targets.size();
    for (int run = 1; run <= options.runs; ++run)
        for (std::size_t k = 0; k < turns; ++k) {
            const ProbeTarget* target = targets[(static_cast<std::size_t>(run - 1) + k) % turns];
            clean &= measureOnce(display, options, *target, "run", run, timings[target]);
        }

    for (const ProbeTarget* target : targets) {
        for (const Figure& figure : figures) {
            const Spread s = spreadOf(timings[target].*figure.series);
            std::printf("summary %s %s median=%.1f min=%.1f max=%.1f q1=%.1f q3=%.1f runs=%zu\n",
                        target->name.c_str(), figure.name, s.median, s.min, s.max, s.q1, s.q3,
                        s.count);
        }
    }
    if (options.baseline) {
        for (const ProbeTarget* target : targets) {
            if (target == &*options.baseline)
                continue;
            std::printf("ratio %s/%s", target->name.c_str(), options.baseline->name.c_str());
            for (const Figure& figure : figures) {
                const double ours = spreadOf(timings[target].*figure.series).median;
                const double floor = spreadOf(timings[&*options.baseline].*figure.series).median;
                std::printf(" %.*s=%.2f", static_cast<int>(std::strlen(figure.name) - 3),
                            figure.name, ours / floor);
            }
            std::printf("\n");
        }
    }
    if (!clean)
        std::fprintf(stderr, "startup_probe: a program did not end with exit 0 after its "
                             "window was closed\n");
    return clean ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    ProbeOptions options;
    try {
        options = parseProbeOptions({argv + 1, argv + argc});
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "startup_probe: %s\n\n%s", error.what(), probeUsage);
        return 2;
    }
    try {
        XDisplay display;
        return options.control ? runControlSession(display, options) : measure(display, options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_probe: %s\n", error.what());
        return 1;
    }
}
