/*
 * Makes a folder with mkdtemp, gives it to another user with chown, and removes the whole tree
 * when the object goes. Failures are returned as texts, so error() must be checked before
 * makeFolder(), which builds on path_.
 */
#include "handed_over_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {

namespace {

QString handOver(const QString& path, const ChildIdentity& owner)
{
    const QByteArray name = QFile::encodeName(path);
    if (::chown(name.constData(), owner.uid, owner.gid) != 0)
        return QStringLiteral("cannot give %1 to user %2: %3")
            .arg(path)
            .arg(owner.uid)
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

} // namespace

HandedOverFolder::HandedOverFolder(const ChildIdentity& owner) : owner_(owner)
{
    QByteArray pattern("/tmp/loomvane-e2e-XXXXXX");
    if (!::mkdtemp(pattern.data())) {
        error_ = QStringLiteral("cannot make a folder in /tmp: ") +
                 QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // Set before the hand-over, so the destructor removes the folder even when chown fails; after
    // a failed mkdtemp it stays empty and nothing is removed.
    path_ = QFile::decodeName(pattern);
    error_ = handOver(path_, owner_);
}

HandedOverFolder::~HandedOverFolder()
{
    if (!path_.isEmpty())
        QDir(path_).removeRecursively();
}

QString HandedOverFolder::makeFolder(const QString& name) const
{
    const QString path = filePath(name);
    // A name that already exists is an error too.
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0)
        return QStringLiteral("cannot make %1: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return handOver(path, owner_);
}

} // namespace e2e
