// Before Qt starts: the descriptors and threads a window needs are there, or the run ends here.
#include "app/before_qt/starting_resources.h"

#include "app/out_of_memory/memory_shortage.h"
#include "app/output/last_line.h"
#include "app/output/lines.h"

#include <QByteArray>
#include <QCoreApplication>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <pthread.h>
#include <sys/resource.h>

namespace loomvane {
namespace {

int openDescriptors()
{
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return 3;
    int count = -1; // the folder's own
    while (const dirent* entry = ::readdir(folder))
        if (entry->d_name[0] != '.')
            ++count;
    ::closedir(folder);
    return count;
}

void ensureDescriptors()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    const rlim_t needed = rlim_t(openDescriptors() + startingDescriptors);
    if (limit.rlim_cur >= needed)
        return;
    if (limit.rlim_max >= needed) {
        limit.rlim_cur = needed;
        if (::setrlimit(RLIMIT_NOFILE, &limit) == 0)
            return;
    }
    endWithLine(textLine(QCoreApplication::translate(
                             "StartingResources", "loomvane: too few open files allowed (ulimit -n "
                                                  "%1; a window needs %2); cannot start")
                             .arg(limit.rlim_max)
                             .arg(needed)));
}

// Blocks a thread until the barrier opens.
struct Gate
{
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t open = PTHREAD_COND_INITIALIZER;
    bool opened = false;
};

extern "C" void* waitAtGate(void* argument)
{
    auto* gate = static_cast<Gate*>(argument);
    pthread_mutex_lock(&gate->mutex);
    while (!gate->opened)
        pthread_cond_wait(&gate->open, &gate->mutex);
    pthread_mutex_unlock(&gate->mutex);
    return nullptr;
}

// All at once, as Qt will have them: the limit counts threads alive together.
void ensureThreads()
{
    Gate gate;
    // With the stacks Qt's threads get, whose address space a limit on it may not leave.
    std::array<pthread_t, startingThreads> threads{};
    int started = 0;
    int refused = 0;
    for (; started < startingThreads; ++started) {
        refused = pthread_create(&threads[std::size_t(started)], nullptr, waitAtGate, &gate);
        if (refused != 0)
            break;
    }
    pthread_mutex_lock(&gate.mutex);
    gate.opened = true;
    pthread_cond_broadcast(&gate.open);
    pthread_mutex_unlock(&gate.mutex);
    for (int i = 0; i < started; ++i)
        pthread_join(threads[std::size_t(i)], nullptr);
    if (refused == 0)
        return;
    if (refused != EAGAIN || memoryShort())
        endWithLine(memoryShortLine());
    rlimit limit = {};
    ::getrlimit(RLIMIT_NPROC, &limit);
    endWithLine(textLine(
        QCoreApplication::translate("StartingResources",
                                    "loomvane: no more threads allowed (ulimit -u %1 counts this "
                                    "user's threads; a window needs %2 more); cannot start")
            .arg(limit.rlim_cur == RLIM_INFINITY ? QStringLiteral("unlimited")
                                                 : QString::number(limit.rlim_cur))
            .arg(startingThreads)));
}

} // namespace

void ensureStartingResources()
{
    ensureDescriptors();
    ensureThreads();
}

} // namespace loomvane
