#pragma once

#include <QString>
#include <utility>

namespace loomvane {

// What the user is to be told about an exception that escaped a handler.
struct EscapedError
{
    bool silent = false; // EAbort: nothing is shown
    QString message;
};

// Describes the exception being handled. Call only inside a catch block.
EscapedError describeCurrentException() noexcept;

// Hands the exception being handled to the application object's display (or to standard
// error when there is no application object). Call only inside a catch block.
void reportCurrentException() noexcept;

// The one way handlers are called: whatever the handler throws stops here, because unwinding
// through Qt's event dispatch is not supported by Qt.
template <class F> void callGuarded(F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
    } catch (...) {
        reportCurrentException();
    }
}

} // namespace loomvane
