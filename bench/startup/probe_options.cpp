/*
 * Turns the command line into a ProbeOptions in one pass from left to right, and holds the usage
 * text. The option loop and the lambda that fetches values share one index, so an option with
 * values moves the loop past them. The first argument that does not start with "--" ends the
 * options; the rest is the caption, the program and its own arguments. Rules that need the whole
 * line, such as the caption of compared builds and what --control allows, are applied after the
 * loop.
 */
#include "probe_options.h"

#include <stdexcept>

namespace loomvane::bench {

// The defaults named here repeat the initial values in ProbeOptions (20000 and 5000 ms), so change
// both together.
const char* const probeUsage =
    R"(usage: loomvane_startup_probe [options] CAPTION PROGRAM [ARG...]

Starts PROGRAM on $DISPLAY and times, from the spawn, until its top-level window captioned
CAPTION is mapped and until it is first painted (its first DAMAGE report), and the CPU time
the program had used by then. Then closes the window with WM_DELETE_WINDOW (killing the
program if it has not ended within the close timeout) and reaps it.

  --runs N                 start it N times; prints each run, the median and the spread
  --warmup N               start it N times first without counting (caches)
  --baseline CAPTION PROG  also start PROG, alternating with PROGRAM, and print the ratio
  --compare PROG           also start PROG, another build of PROGRAM (its window has the
                           same caption), in the same turns; printed as Compare1, Compare2...
                           in the order given, with its ratio to the baseline (may be repeated)
  --timeout SECONDS        give up on one start after this long (default 20)
  --close-timeout SECONDS  wait this long for the end after the close (default 5)
  --control                one run; after the first paint print "ready pid=..." and read
                           commands from stdin: "click X Y" (client coordinates), "close"
)";

namespace {

int positiveNumber(const std::string& option, const std::string& text, int least)
{
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoi stops at the first character it can't use: "7x" gives 7 with one of two characters
    // used, which the length check refuses. A number too big for int makes stoi throw and ends
    // here as well.
    if (used != text.size() || value < least)
        throw std::invalid_argument(option + " wants a whole number of at least " +
                                    std::to_string(least) + ", not \"" + text + "\"");
    return value;
}

} // namespace

ProbeOptions parseProbeOptions(const std::vector<std::string>& args)
{
    ProbeOptions options;
    std::size_t i = 0;
    // Leaves i on the value it returns, so the loop's own ++i goes on to the next option: for
    // "--runs 7" at i = 0 it returns args[1] and the loop resumes at 2.
    auto value = [&](const std::string& option) -> const std::string& {
        if (i + 1 >= args.size())
            throw std::invalid_argument(option + " needs a value");
        return args[++i];
    };
    for (; i < args.size() && args[i].starts_with("--"); ++i) {
        const std::string& option = args[i];
        if (option == "--") {
            // Steps over the "--" itself, so that a caption starting with dashes can follow.
            ++i;
            break;
        }
        if (option == "--runs")
            options.runs = positiveNumber(option, value(option), 1);
        else if (option == "--warmup")
            options.warmups = positiveNumber(option, value(option), 0);
        else if (option == "--timeout")
            options.timeout = std::chrono::seconds(positiveNumber(option, value(option), 1));
        else if (option == "--close-timeout")
            options.closeTimeout = std::chrono::seconds(positiveNumber(option, value(option), 0));
        else if (option == "--control")
            options.control = true;
        else if (option == "--baseline") {
            ProbeTarget baseline;
            // Each call takes the next argument, so the caption must be fetched before the
            // program.
            baseline.caption = value(option);
            baseline.command = {value(option)};
            baseline.name = baseline.caption;
            options.baseline = baseline;
        } else if (option == "--compare") {
            ProbeTarget compared;
            compared.command = {value(option)};
            // The size is read before the push, so the first one becomes Compare1.
            compared.name = "Compare" + std::to_string(options.compared.size() + 1);
            options.compared.push_back(compared);
        } else
            throw std::invalid_argument("unknown option " + option);
    }
    // i never passes args.size(), so this unsigned subtraction can't wrap.
    if (args.size() - i < 2)
        throw std::invalid_argument("a CAPTION and a PROGRAM are needed");
    options.target.caption = args[i];
    options.target.command.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    options.target.name = options.target.caption;
    // Had to wait until now: --compare stands before the caption on the command line.
    for (ProbeTarget& compared : options.compared)
        compared.caption = options.target.caption;
    // Looks at the final values, so the order of the options doesn't matter and "--control --runs
    // 1" is accepted.
    if (options.control && (options.runs != 1 || options.warmups != 0 || options.baseline ||
                            !options.compared.empty()))
        throw std::invalid_argument("--control takes one program and one run");
    return options;
}

} // namespace loomvane::bench
