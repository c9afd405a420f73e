// Whatever standard error is, the end after a lost display is the same: exit code 1 and no
// signal, at once. A full pipe nobody reads, or a pipe whose reader has gone, leaves the line
// out; it neither blocks the program nor kills it with SIGPIPE.
#include "e2e_fixture.h"
#include "program_end.h"
#include "tests/support/row_name.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {

using namespace std::chrono_literals;
namespace {

struct PipeCase
{
    const char* name;
    bool full;       // filled before the program starts, and never read
    bool readerGone; // the read end closed once the program runs
};

void PrintTo(const PipeCase& row, std::ostream* out)
{
    *out << row.name;
}

// Fills the pipe through a non-blocking description of the test's own, so the program's
// stays blocking, as a shell would give it.
bool fill(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), std::size_t(block.size())) > 0) {
    }
    const bool full = errno == EAGAIN;
    ::close(fd);
    return full;
}

class StandardErrorTest : public LoomvaneDesktop, public ::testing::WithParamInterface<PipeCase>
{
protected:
    void TearDown() override
    {
        if (reader_ >= 0)
            ::close(reader_);
        LoomvaneDesktop::TearDown();
    }
    int reader_ = -1;
};

TEST_P(StandardErrorTest, LostDisplayEndsWithExitCodeOneAtOnce)
{
    // The run's standard error "file" is a named pipe: its reader is the test.
    const QString logs = session_.scratchPath(QStringLiteral("piped"));
    const QByteArray pipePath = QFile::encodeName(logs + QStringLiteral(".err"));
    ASSERT_EQ(::mkfifo(pipePath.constData(), 0600), 0);
    reader_ = ::open(pipePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader_, 0);
    if (GetParam().full) {
        ASSERT_TRUE(fill(pipePath)) << "could not fill the pipe";
    }
    QProcessEnvironment env = session_.clientEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ProgramRun program(env, logs);
    ASSERT_EQ(program.start().toStdString(), "");
    if (GetParam().readerGone)
        ::close(std::exchange(reader_, -1));
    ASSERT_TRUE(waitForWindow(program));

    ASSERT_TRUE(session_.killServer(SIGKILL)) << "the X server did not end";
    const auto gone = std::chrono::steady_clock::now();
    EXPECT_TRUE(expectEnded(program, {.name = GetParam().name,
                                      .after = "the X server ended",
                                      .since = gone,
                                      .within = 20s,
                                      .exitCode = 1}));
}

INSTANTIATE_TEST_SUITE_P(Pipes, StandardErrorTest,
                         ::testing::Values(PipeCase{"FullPipeNobodyReads", true, false},
                                           PipeCase{"PipeWhoseReaderHasGone", false, true}),
                         loomvane::test::rowName<PipeCase>);

} // namespace
} // namespace e2e
