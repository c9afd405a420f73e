// A small X session manager for the end-to-end tests, on libSM's and libICE's server side.
//   test_session_manager answering   registers clients; commands on standard input:
//                                    "logout" asks each client to save itself for a shut-down
//                                    and, once it has, to die; "die" ends this manager at once,
//                                    as a crash does (its clients see the connection drop)
//   test_session_manager silent      listens and never accepts or answers anything
//   test_session_manager mute        accepts a connection and never answers on it
//   test_session_manager unregistering  answers the connection's and the protocol's set-up,
//                                    never a client's registration
// The first line on standard output is "listening <network id>", the value for SESSION_MANAGER;
// then one line per event: "connecting" (silent: a client waits in the queue), "accepted"
// (mute), "registering" (unregistering: a registration came), "registered",
// "save-yourself-done", "closed". End of standard input ends it quietly.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <poll.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::set<SmsConn> clients;
std::vector<IceConn> connections;
std::string socketPath;
std::string mode;

void connectionGone(IceConn ice);

void say(const char* event)
{
    std::printf("%s\n", event);
    std::fflush(stdout);
}

void removeSocket()
{
    if (!socketPath.empty())
        ::unlink(socketPath.c_str());
}

Bool acceptEveryHost(char*)
{
    return True;
}

Status registerClient(SmsConn client, SmPointer, char*)
{
    if (mode == "unregistering") {
        say("registering");
        return 1; // and no reply, ever
    }
    char* id = SmsGenerateClientID(client);
    const Status status = SmsRegisterClientReply(client, id);
    std::free(id);
    clients.insert(client);
    say("registered");
    return status;
}

void saveYourselfDone(SmsConn client, SmPointer, Bool)
{
    say("save-yourself-done");
    SmsDie(client);
}

void closeConnection(SmsConn client, SmPointer, int count, char** reasons)
{
    SmFreeReasons(count, reasons);
    IceConn ice = SmsGetIceConnection(client);
    connectionGone(ice);
    SmsCleanUp(client);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    say("closed");
}

void setProperties(SmsConn, SmPointer, int count, SmProp** properties)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char** names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void interactRequest(SmsConn client, SmPointer, int)
{
    SmsInteract(client);
}

void ignore(SmsConn, SmPointer) {}
void ignoreDone(SmsConn, SmPointer, Bool) {}
void ignoreRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

Status newClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**)
{
    *callbacks = {};
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = ignoreDone;
    callbacks->save_yourself_request.callback = ignoreRequest;
    callbacks->save_yourself_phase2_request.callback = ignore;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = ignore;
    *mask = ~0ul;
    return 1;
}

void connectionGone(IceConn ice)
{
    for (auto it = clients.begin(); it != clients.end();)
        it = SmsGetIceConnection(*it) == ice ? clients.erase(it) : std::next(it);
    for (auto it = connections.begin(); it != connections.end(); ++it) {
        if (*it == ice) {
            connections.erase(it);
            break;
        }
    }
}

// A client that drops its connection is forgotten; the manager lives on.
void keepGoing(IceConn ice)
{
    connectionGone(ice);
}

bool command(const std::string& line)
{
    if (line == "logout") {
        for (SmsConn client : clients)
            SmsSaveYourself(client, SmSaveGlobal, True, SmInteractStyleNone, False);
        return true;
    }
    if (line == "die") {
        removeSocket();
        ::_exit(0); // as a crash: nothing said, the kernel closes the connections
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    mode = argc > 1 ? argv[1] : "";
    if (mode != "answering" && mode != "silent" && mode != "mute" && mode != "unregistering") {
        std::fprintf(stderr, "usage: test_session_manager answering|silent|mute|unregistering\n");
        return 2;
    }
    char error[256] = "";
    if (!SmsInitialize("loomvane-tests", "1", newClient, nullptr, acceptEveryHost, sizeof error,
                       error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    IceSetIOErrorHandler(keepGoing);
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    IceListenObj local = nullptr;
    for (int i = 0; i < count; ++i) {
        char* id = IceGetListenConnectionString(listeners[i]);
        // "unix/host:/tmp/.ICE-unix/N", the socket file, which every libICE reaches. Not the
        // abstract socket "local/host:@/tmp/.ICE-unix/N": Debian testing's libICE 1.1.1, asked
        // for that, connects to a file named "@/tmp/.ICE-unix/N".
        if (!local && std::strncmp(id, "unix/", 5) == 0) {
            local = listeners[i];
            std::printf("listening %s\n", id);
            std::fflush(stdout);
            if (const char* path = std::strchr(id, ':'))
                socketPath = path + 1;
        }
        std::free(id);
    }
    if (!local) {
        std::fprintf(stderr, "no local listener\n");
        return 1;
    }
    IceSetHostBasedAuthProc(local, acceptEveryHost);

    std::string input;
    bool waitingSeen = false;
    for (;;) {
        // Silent, the queue is looked at only until a client waits in it.
        const int listening =
            mode == "silent" && waitingSeen ? -1 : IceGetListenConnectionNumber(local);
        std::vector<pollfd> fds = {{STDIN_FILENO, POLLIN, 0}, {listening, POLLIN, 0}};
        for (IceConn ice : connections)
            if (mode != "mute") // its clients' messages wait unread
                fds.push_back({IceConnectionNumber(ice), POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[0].revents) {
            char buffer[256];
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0)
                break;
            input.append(buffer, static_cast<size_t>(got));
            for (size_t end; (end = input.find('\n')) != std::string::npos;) {
                command(input.substr(0, end));
                input.erase(0, end + 1);
            }
        }
        if (fds[1].revents & POLLIN) {
            if (mode == "silent") {
                // Never accepted: the client's connect succeeded through the queue, and it
                // waits for an answer that never comes.
                say("connecting");
                waitingSeen = true;
            } else {
                IceAcceptStatus status;
                if (IceConn ice = IceAcceptConnection(local, &status)) {
                    connections.push_back(ice);
                    if (mode == "mute")
                        say("accepted");
                }
            }
        }
        const std::vector<IceConn> now = connections;
        for (size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents &&
                IceProcessMessages(now[i - 2], nullptr, nullptr) == IceProcessMessagesIOError) {
                IceSetShutdownNegotiation(now[i - 2], False);
                IceCloseConnection(now[i - 2]);
                connectionGone(now[i - 2]);
            }
        }
    }
    removeSocket();
    // libSM's and libICE's own tables live to the end; a leak-checked build need not list them.
    std::_Exit(0);
}
