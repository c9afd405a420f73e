/*
 * Turns the running executable's path into a short display title: one function finds the path, the
 * other is pure text work on whatever path it gets.
 */
#include "framework/application/application_title.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace loomvane {

QString titleFromFileName(QStringView path)
{
    // Without a slash lastIndexOf gives -1, so the slice starts at 0 and keeps the whole text.
    QStringView name = path.sliced(path.lastIndexOf(u'/') + 1);
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return {};
    // The first character keeps its case; a surrogate pair counts as one character.
    const qsizetype first = name.front().isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.first(first).toString() + name.sliced(first).toString().toLower();
}

QString executableFilePath()
{
    const QString target = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (!target.isEmpty())
        return target;
    return QCoreApplication::applicationFilePath();
}

} // namespace loomvane
