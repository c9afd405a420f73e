/*
 * Turns the exception being handled into a message and delivers it. describeCurrentException()
 * sorts it by type, and reportCurrentException() passes the text to the application object or,
 * without one, to standard error; a silent result goes nowhere.
 */
#include "framework/exceptions/exception_report.h"

#include "framework/application/application.h"
#include "framework/exceptions/exceptions.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <new>

namespace loomvane {

EscapedError describeCurrentException() noexcept
{
    try {
        try {
            // Rethrows the caller's exception; with none being handled this would terminate the
            // program. Derived types are caught before their bases: EAbort before Exception, and
            // both Exception and std::bad_alloc before std::exception.
            throw;
        } catch (const EAbort&) {
            return {true, {}};
        } catch (const Exception& e) {
            return {false, e.message()};
        } catch (const std::bad_alloc&) {
            return {false, QCoreApplication::translate("ExceptionReport", "Out of memory")};
        } catch (const std::exception& e) {
            return {false, QString::fromUtf8(e.what())};
        } catch (...) {
            return {false, QCoreApplication::translate("ExceptionReport", "Unknown exception")};
        }
    } catch (...) {
        // Building the message itself failed (no memory left for it): a literal needs none,
        // where a translation would.
        return {false, QStringLiteral("Out of memory")};
    }
}

void reportCurrentException() noexcept
{
    const EscapedError error = describeCurrentException();
    if (error.silent)
        return;
    if (TApplication* app = TApplication::instance()) {
        app->showException(error.message);
        return;
    }
    // The conversion allocates and may throw, which must not leave a noexcept function; the
    // fallback literal needs no conversion.
    try {
        std::fprintf(stderr, "%s\n", error.message.toLocal8Bit().constData());
    } catch (...) {
        std::fputs("Out of memory\n", stderr);
    }
}

} // namespace loomvane
