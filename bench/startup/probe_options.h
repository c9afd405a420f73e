#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace loomvane::bench {

// A program to start and the caption its window is found by.
struct ProbeTarget
{
    std::string caption;
    std::vector<std::string> command;
    std::string name; // what its figures are printed as: the caption, or "CompareN"
};

// What the probe was asked to do, from its command line.
struct ProbeOptions
{
    ProbeTarget target;
    std::optional<ProbeTarget> baseline; // measured in turn with the target, for the ratio
    std::vector<ProbeTarget> compared;   // other builds of the target, in the same turns
    int runs = 1;
    int warmups = 0;
    std::chrono::milliseconds timeout{20000};
    std::chrono::milliseconds closeTimeout{5000};
    bool control = false;
};

// Throws std::invalid_argument with a message fit for the user.
ProbeOptions parseProbeOptions(const std::vector<std::string>& args);

extern const char* const probeUsage;

} // namespace loomvane::bench
