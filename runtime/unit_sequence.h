#pragma once

#include <span>

namespace loomvane {

// A module with a one-time set-up and a matching clean-up, run in a fixed order at start-up.
struct Unit
{
    const char* name;
    void (*initialize)();
    void (*finalize)();
};

// Initialises units in the given order and finalises the ones that were initialised in
// reverse order when it goes out of scope, also when start-up fails part-way.
class UnitSequence
{
public:
    explicit UnitSequence(std::span<const Unit> units) : units_(units) {}
    ~UnitSequence() { finalize(); }
    UnitSequence(const UnitSequence&) = delete;
    UnitSequence& operator=(const UnitSequence&) = delete;

    void initialize()
    {
        for (; initialized_ < units_.size(); ++initialized_) {
            if (units_[initialized_].initialize)
                units_[initialized_].initialize();
        }
    }

    void finalize()
    {
        while (initialized_ > 0) {
            const Unit& unit = units_[--initialized_];
            if (unit.finalize)
                unit.finalize();
        }
    }

private:
    std::span<const Unit> units_;
    std::size_t initialized_ = 0;
};

} // namespace loomvane
