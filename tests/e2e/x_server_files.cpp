/*
 * Keeps one note file per X server, named after its display number and process, and uses it to
 * find and remove sockets that servers left behind. A socket is removed or reported only if a
 * trial connection to it is refused, so one that a running server listens on stays.
 */
#include "x_server_files.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace e2e {

namespace {

QString socketOf(const QString& number)
{
    return QStringLiteral("/tmp/.X11-unix/X") + number;
}

// A socket file that refuses a connection: its server has gone without removing it.
bool isStale(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // Leaves room for the closing zero byte, which the zeroed address supplies.
    if (name.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Only a refusal counts; after another error, such as a denied permission, the file is left
    // alone. errno is read before close() can change it.
    const bool refused =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 &&
        errno == ECONNREFUSED;
    ::close(fd);
    return refused;
}

} // namespace

void XServerFiles::note(const QString& number, qint64 pid)
{
    number_ = number;
    note_ = QStringLiteral(LOOMVANE_E2E_SERVER_NOTES "/%1-%2").arg(number).arg(pid);
    QDir().mkpath(QStringLiteral(LOOMVANE_E2E_SERVER_NOTES));
    // Qt 6.11 marks open() nodiscard: without its note, a socket this server leaves in /tmp
    // would go unnoticed, so that is said.
    if (QFile file(note_); !file.open(QIODevice::WriteOnly))
        qWarning("cannot note the X server in %s: %s", qPrintable(note_),
                 qPrintable(file.errorString()));
}

void XServerFiles::removeLeftovers()
{
    // Nothing noted, or already cleaned up: killServer() and the destructor of XSession both call
    // this.
    if (number_.isEmpty())
        return;
    const QString socket = socketOf(number_);
    if (QFile::exists(socket) && isStale(socket))
        QFile::remove(socket);
    // The note goes after the socket, so an interruption in between still leaves the socket
    // findable.
    QFile::remove(note_);
    number_.clear();
}

QStringList XServerFiles::leftoversIn(const QString& notes)
{
    QStringList left;
    for (const QString& note : QDir(notes).entryList(QDir::Files)) {
        // The note 99-1234 gives 99 and so /tmp/.X11-unix/X99.
        const QString socket = socketOf(note.section(QLatin1Char('-'), 0, 0));
        if (QFile::exists(socket) && isStale(socket))
            left << socket;
    }
    return left;
}

} // namespace e2e
