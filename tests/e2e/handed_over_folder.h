#pragma once

#include "child_process.h"

#include <QString>

namespace e2e {

// A private folder under /tmp that belongs to another user, for a child that runs as that user.
// Not in TMPDIR: that is in the build tree, and the checkout may sit in a folder only its owner
// may enter. Removed, with everything in it, by the destructor.
class HandedOverFolder
{
public:
    explicit HandedOverFolder(const ChildIdentity& owner);
    ~HandedOverFolder();
    HandedOverFolder(const HandedOverFolder&) = delete;
    HandedOverFolder& operator=(const HandedOverFolder&) = delete;

    // Empty when the folder stands; otherwise what went wrong.
    QString error() const { return error_; }
    QString path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }
    // A folder inside, also the owner's; an error text, empty on success.
    QString makeFolder(const QString& name) const;

private:
    ChildIdentity owner_;
    QString path_;
    QString error_;
};

} // namespace e2e
