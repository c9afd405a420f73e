#pragma once

// The session from before Qt starts to the end: joined with a time limit, then followed.

#include <functional>

class QObject;

namespace loomvane {

// The program as a client of the X session manager named by SESSION_MANAGER, through libSM
// itself rather than Qt's X11 plugin: Qt's waits for the manager's answers without end, at its
// connection and at its registration, and its library ends the process with exit(1) when the
// manager goes away.
//
// Before Qt starts, prepareSessionManagement() joins the session: the connection, the protocol's
// set-up and the registration together have sessionManagerPatienceMilliseconds; a manager that
// has not answered all of them by then is left out, with one line on standard error. Qt never
// sees SESSION_MANAGER. Only on X, the platform whose sessions these are.
void prepareSessionManagement();

// From the event loop on, the manager's requests are answered: a save is done at once (nothing
// is kept), and "die" (the end of a logout) calls quit. A manager that goes away, or stops in
// the middle of a message for as long as the patience, only ends the membership: the program
// runs on. The membership ends with owner.
void followSession(QObject& owner, std::function<void()> quit);

inline constexpr long sessionManagerPatienceMilliseconds = 2000;

} // namespace loomvane
