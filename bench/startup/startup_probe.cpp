// Times how long a program takes from its spawn to its window mapped and first painted.
// Plain xcb and no toolkit, so that the probe costs little and measures only the program.
#include "probe_session.h"
#include "run_stats.h"

#include <cstdio>
#include <exception>
#include <map>

using namespace loomvane::bench;

namespace {

struct Timings
{
    std::vector<double> mapped;
    std::vector<double> painted;
};

void printSpread(const std::string& caption, const char* what, const std::vector<double>& values)
{
    const Spread s = spreadOf(values);
    std::printf("summary %s %s median=%.1f min=%.1f max=%.1f q1=%.1f q3=%.1f runs=%zu\n",
                caption.c_str(), what, s.median, s.min, s.max, s.q1, s.q3, s.count);
}

// Starts and closes the target once; false when the program did not end cleanly.
bool measureOnce(XDisplay& display, const ProbeOptions& options, const ProbeTarget& target,
                 const char* kind, int run, Timings& timings)
{
    StartedProgram program = startProgram(display, target, options.timeout);
    const ProgramEnd end = closeProgram(display, program, options.closeTimeout);
    std::printf("%s %s %d mapped_ms=%.1f painted_ms=%.1f end=\"%s\"\n", kind,
                target.caption.c_str(), run, program.times.mappedMs, program.times.paintedMs,
                end.how.c_str());
    std::fflush(stdout);
    timings.mapped.push_back(program.times.mappedMs);
    timings.painted.push_back(program.times.paintedMs);
    return end.clean;
}

int measure(XDisplay& display, const ProbeOptions& options)
{
    std::vector<const ProbeTarget*> targets{&options.target};
    if (options.baseline)
        targets.push_back(&*options.baseline);
    std::map<const ProbeTarget*, Timings> timings;
    bool clean = true;
    Timings discarded;
    for (int run = 1; run <= options.warmups; ++run)
        for (const ProbeTarget* target : targets)
            clean &= measureOnce(display, options, *target, "warmup", run, discarded);
    // Alternating runs, so that a drift of the machine's load falls on both alike.
    for (int run = 1; run <= options.runs; ++run)
        for (const ProbeTarget* target : targets)
            clean &= measureOnce(display, options, *target, "run", run, timings[target]);

    for (const ProbeTarget* target : targets) {
        printSpread(target->caption, "mapped_ms", timings[target].mapped);
        printSpread(target->caption, "painted_ms", timings[target].painted);
    }
    if (options.baseline) {
        const auto median = [&](const ProbeTarget* target, auto member) {
            return spreadOf(timings[target].*member).median;
        };
        const ProbeTarget* base = &*options.baseline;
        std::printf("ratio %s/%s mapped=%.2f painted=%.2f\n", options.target.caption.c_str(),
                    base->caption.c_str(),
                    median(&options.target, &Timings::mapped) / median(base, &Timings::mapped),
                    median(&options.target, &Timings::painted) / median(base, &Timings::painted));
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
