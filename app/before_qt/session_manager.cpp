// The session from before Qt starts to the end: joined with a time limit, then followed.
#include "app/before_qt/session_manager.h"

#include "app/before_qt/impatience.h"
#include "app/output/lines.h"
#include "app/output/standard_error.h"

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace loomvane {
namespace {

// The one membership of the process: joined before Qt starts, followed from the event loop.
struct Membership
{
    SmcConn connection = nullptr;
    bool broken = false; // libICE or libSM reported the connection unusable
    std::function<void()> quit;
};

Membership membership;

// libICE's and libSM's default handlers call exit(1); a broken connection is only given up.
extern "C" void noteBrokenConnection(IceConn)
{
    membership.broken = true;
}

extern "C" void noteIceError(IceConn, Bool, int, unsigned long, int, int, IcePointer)
{
    membership.broken = true;
}

extern "C" void noteSmError(SmcConn, Bool, int, unsigned long, int, int, SmPointer)
{
    membership.broken = true;
}

extern "C" void saveYourself(SmcConn connection, SmPointer, int, Bool, int, Bool)
{
    SmcSaveYourselfDone(connection, True); // the program keeps nothing between runs
}

extern "C" void die(SmcConn, SmPointer)
{
    if (membership.quit)
        membership.quit();
}

extern "C" void ignore(SmcConn, SmPointer) {}

std::string executablePath()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string("loomvane");
}

std::string userName()
{
    const passwd* user = ::getpwuid(::getuid());
    return user ? std::string(user->pw_name) : std::to_string(::getuid());
}

// What every client tells its manager: how to start it again (as Qt did for every program).
void describeClient(SmcConn connection)
{
    std::string program = executablePath();
    std::string user = userName();
    char restartStyle = SmRestartIfRunning;
    SmPropValue programValue = {int(program.size()), program.data()};
    SmPropValue userValue = {int(user.size()), user.data()};
    SmPropValue styleValue = {1, &restartStyle};
    char listType[] = SmLISTofARRAY8, arrayType[] = SmARRAY8, cardType[] = SmCARD8;
    char clone[] = SmCloneCommand, restart[] = SmRestartCommand, name[] = SmProgram,
         userId[] = SmUserID, style[] = SmRestartStyleHint;
    SmProp properties[] = {{clone, listType, 1, &programValue},
                           {restart, listType, 1, &programValue},
                           {name, arrayType, 1, &programValue},
                           {userId, arrayType, 1, &userValue},
                           {style, cardType, 1, &styleValue}};
    SmProp* list[] = {&properties[0], &properties[1], &properties[2], &properties[3],
                      &properties[4]};
    SmcSetProperties(connection, int(std::size(list)), list);
}

void leave()
{
    if (SmcConn connection = std::exchange(membership.connection, nullptr)) {
        if (membership.broken)
            IceSetShutdownNegotiation(SmcGetIceConnection(connection), False);
        SmcCloseConnection(connection, 0, nullptr);
    }
}

bool onX()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return !platform || !*platform || std::string_view(platform).substr(0, 3) == "xcb";
}

} // namespace

void prepareSessionManagement()
{
    IceSetIOErrorHandler(noteBrokenConnection);
    IceSetErrorHandler(noteIceError);
    SmcSetErrorHandler(noteSmError);
    char* manager = std::getenv("SESSION_MANAGER");
    if (!manager || !*manager || !onX())
        return;
    SmcCallbacks callbacks = {};
    callbacks.save_yourself.callback = saveYourself;
    callbacks.die.callback = die;
    callbacks.save_complete.callback = ignore;
    callbacks.shutdown_cancelled.callback = ignore;
    const unsigned long wanted = SmcSaveYourselfProcMask | SmcDieProcMask |
                                 SmcSaveCompleteProcMask | SmcShutdownCancelledProcMask;
    char error[256] = "";
    char* clientId = nullptr;
    bool outOfPatience = false;
    {
        const Impatience impatience(sessionManagerPatienceMilliseconds);
        if (impatience.armed()) {
            membership.connection =
                SmcOpenConnection(manager, nullptr, SmProtoMajor, SmProtoMinor, wanted, &callbacks,
                                  nullptr, &clientId, sizeof error, error);
            outOfPatience = impatience.spent();
        }
    }
    std::free(clientId);
    if (membership.connection && (membership.broken || outOfPatience))
        leave();
    if (membership.connection)
        describeClient(membership.connection);
    else if (outOfPatience)
        writeStandardError(
            textLine(QCoreApplication::translate(
                         "SessionManager",
                         "loomvane: the session manager (%1) does not answer; going on without it"),
                     manager));
    // Qt's X11 plugin would join again, and wait without end.
    ::unsetenv("SESSION_MANAGER");
}

void followSession(QObject& owner, std::function<void()> quit)
{
    if (!membership.connection)
        return;
    membership.quit = std::move(quit);
    IceConn ice = SmcGetIceConnection(membership.connection);
    auto* notifier = new QSocketNotifier(IceConnectionNumber(ice), QSocketNotifier::Read, &owner);
    QObject::connect(notifier, &QSocketNotifier::activated, &owner, [notifier, ice] {
        IceProcessMessagesStatus status = IceProcessMessagesSuccess;
        {
            // A manager that stops in the middle of a message would hold the loop.
            const Impatience impatience(sessionManagerPatienceMilliseconds);
            status = IceProcessMessages(ice, nullptr, nullptr);
        }
        if (status == IceProcessMessagesSuccess && !membership.broken)
            return;
        notifier->setEnabled(false);
        notifier->deleteLater();
        if (status == IceProcessMessagesConnectionClosed)
            membership.connection = nullptr; // libICE has freed it
        membership.broken = true;
        leave();
    });
    QObject::connect(&owner, &QObject::destroyed, [] {
        membership.quit = nullptr;
        leave();
    });
}

} // namespace loomvane
