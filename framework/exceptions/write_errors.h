#pragma once

#include <exception>
#include <utility>

namespace loomvane {

// For a component whose settings can fail. Qt's property system calls a setter from its own
// frames, which no exception may cross, so the setter Qt calls keeps the error here and whoever
// wrote the property asks after the write.
class WriteErrors
{
public:
    // The error the last property write kept, and forgets it; null when there is none.
    std::exception_ptr takeWriteError() noexcept { return std::exchange(error_, nullptr); }

protected:
    WriteErrors() = default;
    ~WriteErrors() = default;

    template <class Set> void keepWriteError(Set&& set) noexcept
    {
        try {
            set();
        } catch (...) {
            error_ = std::current_exception();
        }
    }

private:
    std::exception_ptr error_;
};

} // namespace loomvane
