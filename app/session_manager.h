#pragma once

namespace loomvane {

// Before Qt starts. Qt's X11 plugin joins the session manager named by SESSION_MANAGER through
// libSM, which waits for its answers for ever and whose library ends the process with exit(1)
// when the manager goes away. Here a connection is tried first, with a time limit: a manager
// that does not answer within sessionManagerPatienceMilliseconds is left out (with one line on
// standard error) and Qt never tries it. A manager that goes away later only ends the session:
// the program runs on.
void prepareSessionManagement();

inline constexpr long sessionManagerPatienceMilliseconds = 2000;

} // namespace loomvane
