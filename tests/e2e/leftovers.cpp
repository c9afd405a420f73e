// What the end-to-end tests leave behind, run by CTest around them (a fixture):
//   e2e_leftovers clear TMP NOTES   empties both, so that the check sees only what this run
//                                   leaves (a run that was killed may have left something);
//   e2e_leftovers check TMP NOTES   fails, naming them, when the tests left anything in TMP, the
//                                   TMPDIR they are given, or an X server noted in NOTES left
//                                   its socket in /tmp (x_server_files.h); then removes it all.
#include "x_server_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace {

void empty(const QString& path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

QStringList entriesOf(const QString& path)
{
    QStringList found;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext())
        found << it.next();
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    const QString mode = argc == 4 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode != QLatin1String("clear") && mode != QLatin1String("check")) {
        std::fputs("usage: e2e_leftovers clear|check TMP NOTES\n", stderr);
        return 2;
    }
    const QString tmp = QFile::decodeName(argv[2]);
    const QString notes = QFile::decodeName(argv[3]);
    QStringList left;
    if (mode == QLatin1String("check")) {
        left = entriesOf(tmp) + e2e::XServerFiles::leftoversIn(notes);
        for (const QString& path : left)
            if (path.startsWith(QLatin1String("/tmp/.X11-unix/")))
                QFile::remove(path);
    }
    empty(tmp);
    empty(notes);
    if (left.isEmpty()) {
        if (mode == QLatin1String("check"))
            std::puts("the end-to-end tests left nothing behind");
        return 0;
    }
    std::fputs("the end-to-end tests left behind:\n", stderr);
    for (const QString& path : left)
        std::fprintf(stderr, "  %s\n", qPrintable(path));
    return 1;
}
