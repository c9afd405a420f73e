// Whatever standard error is, nothing written to it holds the program up or ends it: not its
// own lines, not Qt's, not the lines libraries write to descriptor 2 themselves (libICE for a
// SESSION_MANAGER that names nothing, fontconfig for a missing FONTCONFIG_FILE). It starts,
// shows its window, ticks, and after a lost display ends with exit code 1 and no signal, at
// once. A full pipe nobody reads, a full socket, a terminal whose output is stopped, or a pipe
// whose reader has gone leaves lines out; a SIGPIPE kills nothing. Descriptor 2 is the
// program's own pipe by then, or /dev/null when standard error was closed.
#include "e2e_fixture.h"
#include "loomvane_window.h"
#include "program_end.h"
#include "tests/support/row_name.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

namespace e2e {

using namespace std::chrono_literals;
namespace {

enum class Shape {
    FullPipe,         // filled before the program starts, and never read
    PipeReaderGone,   // the read end closed once the program runs
    FullStreamSocket, // a socket pair's end, filled, the other end never read
    FullDatagramSocket,
    StoppedTerminal, // a pseudo-terminal whose output is stopped (^S), never read
    Closed,
};

struct ShapeCase
{
    const char* name;
    Shape shape;
};

void PrintTo(const ShapeCase& row, std::ostream* out)
{
    *out << row.name;
}

// Writes through a non-blocking description until nothing more is taken; whether that was
// because it is full.
bool fillUp(int fd)
{
    const QByteArray block(4096, 'x');
    while (::send(fd, block.constData(), std::size_t(block.size()), MSG_DONTWAIT) > 0 ||
           (errno == ENOTSOCK && ::write(fd, block.constData(), std::size_t(block.size())) > 0)) {
    }
    return errno == EAGAIN;
}

bool fillPipe(const QByteArray& path)
{
    // A description of the test's own, so the program's stays blocking, as a shell gives it.
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool full = fillUp(fd);
    ::close(fd);
    return full;
}

// Connects to the socket at argv[1], fills what it takes at once, makes it descriptor 2 and
// becomes the program (the rest of the arguments).
constexpr char connectAndFill[] = R"(import os, socket, sys
kind = socket.SOCK_STREAM if sys.argv[3] == "stream" else socket.SOCK_DGRAM
s = socket.socket(socket.AF_UNIX, kind)
s.connect(sys.argv[1])
s.setblocking(False)
try:
    while True:
        s.send(b"x" * 2048)
except BlockingIOError:
    pass
s.setblocking(True)
os.dup2(s.fileno(), 2)
os.execv(sys.argv[2], sys.argv[2:3])
)";

class StandardErrorTest : public LoomvaneDesktop, public ::testing::WithParamInterface<ShapeCase>
{
protected:
    void TearDown() override
    {
        for (const int fd : {reader_, listener_})
            if (fd >= 0)
                ::close(fd);
        LoomvaneDesktop::TearDown();
    }
    // Makes the row's standard error at the run's standard error path, or a socket the run's
    // wrapper connects to; returns an error text, empty when all is ready.
    QString prepare(ProgramRun& run, const QByteArray& errPath);

    int reader_ = -1;
    int listener_ = -1;
};

QString StandardErrorTest::prepare(ProgramRun& run, const QByteArray& errPath)
{
    switch (GetParam().shape) {
    case Shape::FullPipe:
    case Shape::PipeReaderGone:
        if (::mkfifo(errPath.constData(), 0600) != 0)
            return QStringLiteral("mkfifo failed");
        reader_ = ::open(errPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (GetParam().shape == Shape::FullPipe && !fillPipe(errPath))
            return QStringLiteral("could not fill the pipe");
        return {}; // the run's standard error file is the pipe
    case Shape::FullStreamSocket:
    case Shape::FullDatagramSocket: {
        const bool stream = GetParam().shape == Shape::FullStreamSocket;
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(session_.scratchPath(QStringLiteral("err.sock")));
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        listener_ = ::socket(AF_UNIX, (stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            (stream && ::listen(listener_, 1) != 0))
            return QStringLiteral("cannot listen: ") + QString::fromLocal8Bit(std::strerror(errno));
        // Never accepted and never read.
        run.setProgram(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), QString::fromLatin1(connectAndFill),
                        QFile::decodeName(path), programPath(),
                        stream ? QStringLiteral("stream") : QStringLiteral("datagram")});
        return {};
    }
    case Shape::StoppedTerminal: {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        reader_ = master; // never read
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return QStringLiteral("no pseudo-terminal: ") +
                   QString::fromLocal8Bit(std::strerror(errno));
        const char* terminal = ::ptsname(master);
        const int stopper = ::open(terminal, O_RDWR | O_NOCTTY | O_CLOEXEC);
        const bool stopped = stopper >= 0 && ::tcflow(stopper, TCOOFF) == 0;
        if (stopper >= 0)
            ::close(stopper);
        if (!stopped)
            return QStringLiteral("could not stop the terminal's output");
        // The run's standard error file leads to the terminal.
        if (::symlink(terminal, errPath.constData()) != 0)
            return QStringLiteral("symlink failed");
        return {};
    }
    case Shape::Closed:
        run.setProgram(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("exec 2>&- && exec \"$0\""), programPath()});
        return {};
    }
    return {};
}

TEST_P(StandardErrorTest, NeverHoldsTheProgramUpAndALostDisplayEndsItAtOnce)
{
    const QString logs = session_.scratchPath(QStringLiteral("run"));

    QProcessEnvironment env = session_.clientEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Libraries that write to descriptor 2 themselves, during start-up, and Qt all through.
    env.insert(QStringLiteral("SESSION_MANAGER"), QStringLiteral("local/nowhere:/nonexistent"));
    env.insert(QStringLiteral("FONTCONFIG_FILE"), QStringLiteral("/nonexistent/fonts.conf"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.*.debug=true"));
    ProgramRun program(env, logs);
    const QString error = prepare(program, QFile::encodeName(logs + QStringLiteral(".err")));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(program.start().toStdString(), "");
    if (GetParam().shape == Shape::PipeReaderGone)
        ::close(std::exchange(reader_, -1));
    const auto window = waitForWindow(program);
    const auto early = program.running() ? std::nullopt : program.waitForExit(0ms);
    ASSERT_TRUE(window) << (early ? describe(*early) : std::string("still running"));
    ASSERT_TRUE(window->click(centreOf(layout::startButton)));
    ASSERT_TRUE(waitForBarCount(
                    *window, [](int n) { return n >= 2; }, 20s)
                    .first)
        << "the feed does not tick";

    char link[256] = "";
    const QByteArray fd2Path = "/proc/" + QByteArray::number(program.pid()) + "/fd/2";
    const ssize_t length = ::readlink(fd2Path.constData(), link, sizeof link - 1);
    const QString fd2 = QString::fromLocal8Bit(link, length > 0 ? length : 0);
    if (GetParam().shape == Shape::Closed)
        EXPECT_EQ(fd2.toStdString(), "/dev/null");
    else
        EXPECT_TRUE(fd2.startsWith(QLatin1String("pipe:["))) << fd2.toStdString();

    ASSERT_TRUE(session_.killServer(SIGKILL)) << "the X server did not end";
    const auto gone = std::chrono::steady_clock::now();
    EXPECT_TRUE(expectEnded(program, {.name = GetParam().name,
                                      .after = "the X server ended",
                                      .since = gone,
                                      .within = 20s,
                                      .exitCode = 1}));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, StandardErrorTest,
    ::testing::Values(ShapeCase{"FullPipeNobodyReads", Shape::FullPipe},
                      ShapeCase{"PipeWhoseReaderHasGone", Shape::PipeReaderGone},
                      ShapeCase{"FullStreamSocket", Shape::FullStreamSocket},
                      ShapeCase{"FullDatagramSocket", Shape::FullDatagramSocket},
                      ShapeCase{"TerminalWithOutputStopped", Shape::StoppedTerminal},
                      ShapeCase{"Closed", Shape::Closed}),
    loomvane::test::rowName<ShapeCase>);

} // namespace
} // namespace e2e
