// Qt's messages, during the run and after it, go out by the program's own writer, which takes
// only what fits: never by Qt's default handler, whose fprintf blocks on a full pipe. Standard
// error is a full pipe here, blocking as a shell gives it; a watcher empties it should anything
// stay blocked, so that such a fault fails the test instead of hanging it.
#include "app/run/program.h"
#include "framework/application/application.h"
#include "ui/unit1.h"

#include <QTimer>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace loomvane;

namespace {

// Descriptor 2 made the write end of a full pipe for the object's life.
class FullStandardError
{
public:
    FullStandardError()
    {
        if (::pipe2(ends_, O_CLOEXEC) != 0)
            return;
        saved_ = ::dup(STDERR_FILENO);
        ::fcntl(ends_[1], F_SETFL, O_NONBLOCK);
        const char block[4096] = {};
        while (::write(ends_[1], block, sizeof block) > 0) {
        }
        full_ = errno == EAGAIN;
        ::fcntl(ends_[1], F_SETFL, 0); // blocking again, as the writers find it
        ::dup2(ends_[1], STDERR_FILENO);
    }
    ~FullStandardError()
    {
        if (saved_ >= 0)
            ::dup2(saved_, STDERR_FILENO);
        for (const int fd : {ends_[0], ends_[1], saved_})
            if (fd >= 0)
                ::close(fd);
    }
    FullStandardError(const FullStandardError&) = delete;
    FullStandardError& operator=(const FullStandardError&) = delete;

    bool full() const { return full_; }
    // Reads the pipe empty, freeing a writer blocked on it.
    void drain() const
    {
        ::fcntl(ends_[0], F_SETFL, O_NONBLOCK);
        char buffer[4096];
        while (::read(ends_[0], buffer, sizeof buffer) > 0) {
        }
    }

private:
    int ends_[2] = {-1, -1};
    int saved_ = -1;
    bool full_ = false;
};

TEST(QtMessages, NeverBlockOnAFullStandardError)
{
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::atomic<bool> blocked = false;
    {
        FullStandardError err;
        ASSERT_TRUE(err.full());
        // Blocked for 10 s is blocked for good: the run itself takes a fraction of a second.
        std::thread watcher([&] {
            std::unique_lock lock(mutex);
            while (!ended.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) {
                blocked = true;
                err.drain();
            }
        });
        const int code = runProgram({[](TApplication& app) {
            TForm1* form = app.createForm<TForm1>();
            QTimer::singleShot(0, form, [form] {
                for (int i = 0; i < 100; ++i)
                    qWarning("a warning while the program runs");
                form->close();
            });
        }});
        qWarning("a warning after the run");
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        ended.notify_one();
        watcher.join();
        EXPECT_EQ(code, 0);
    }
    EXPECT_FALSE(blocked) << "a Qt message blocked on the full standard error";
}

} // namespace
