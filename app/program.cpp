#include "program.h"

#include "framework/application.h"
#include "framework/guard.h"
#include "no_display_guard.h"
#include "quit_on_signal.h"
#include "runtime/format_settings.h"
#include "runtime/units.h"
#include "ui/program_icon.h"
#include "ui/unit1.h"

#include <QGuiApplication>
#include <QIcon>
#include <memory>

namespace loomvane {
namespace {

std::unique_ptr<TApplication> application;

void initializeRuntime()
{
    readFormatSettings();
}

void initializeFramework()
{
    application = std::make_unique<TApplication>();
}

void finalizeFramework()
{
    application.reset();
}

// The order units come up in; they go down in reverse.
constexpr Unit programUnits[] = {
    {"runtime", initializeRuntime, nullptr},
    {"framework", initializeFramework, finalizeFramework},
    {"Unit1", initializeUnit1, finalizeUnit1},
};

} // namespace

ProgramParts loomvaneParts()
{
    return {[](TApplication& app) { app.createForm<TForm1>(); }};
}

int runProgram(const ProgramParts& parts)
{
    UnitSequence units(programUnits);
    holdQtMessagesUntilStarted();
    try {
        units.initialize();
        QGuiApplication::setDesktopFileName(QStringLiteral(LOOMVANE_APP_ID));
        setProgramIcon(*application);
        parts.createMainForm(*application);
        releaseQtMessages();
    } catch (...) {
        releaseQtMessages();
        const EscapedError error = describeCurrentException();
        if (application) {
            application->destroyForms();
            // The silent kind says the user has been told already, or need not be.
            if (!error.silent)
                showApplicationError(error.message);
        }
        return 1;
    }

    QuitOnSignal quit([] { application->terminate(); });
    const int code = application->run();
    application->destroyForms();
    return code;
}

} // namespace loomvane
