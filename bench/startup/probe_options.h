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
};

// What the probe was asked to do, from its command line.
struct ProbeOptions
{
    ProbeTarget target;
    std::optional<ProbeTarget> baseline; // measured in turn with the target, for the ratio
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
