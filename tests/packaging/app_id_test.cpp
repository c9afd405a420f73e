// The desktop entry, the metainfo and the program agree on the application id, the program's
// name and its version, so a desktop finds the entry, its icon and the running window as one.
#include "tool.h"

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The keys of a desktop entry's [Desktop Entry] group.
QMap<QString, QString> readDesktopEntry(const QString& path)
{
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith('['))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.contains('=') && !line.startsWith('#'))
            keys.insert(line.section('=', 0, 0).trimmed(), line.section('=', 1).trimmed());
    }
    return keys;
}

// What the metainfo says about the id, the launcher, the binary and the releases.
struct Metainfo
{
    QString id;
    QString name;
    QString launchable;
    QString binary;
    QStringList releases; // in the file's order, newest first
};

Metainfo readMetainfo(const QString& path)
{
    Metainfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    QXmlStreamReader xml(&file);
    QStringList open; // the element path, to tell the component's name from a developer's
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement())
            open.removeLast();
        if (!xml.isStartElement())
            continue;
        const QString element = xml.name().toString();
        open.append(element);
        const QString parent = open.size() > 1 ? open.at(open.size() - 2) : QString();
        if (element == QLatin1String("release")) {
            info.releases.append(xml.attributes().value("version").toString());
            continue;
        }
        if (parent == QLatin1String("component") && element == QLatin1String("id"))
            info.id = xml.readElementText();
        else if (parent == QLatin1String("component") && element == QLatin1String("name"))
            info.name = xml.readElementText();
        else if (element == QLatin1String("launchable") &&
                 xml.attributes().value("type") == QLatin1String("desktop-id"))
            info.launchable = xml.readElementText();
        else if (parent == QLatin1String("provides") && element == QLatin1String("binary"))
            info.binary = xml.readElementText();
        else
            continue;
        open.removeLast(); // readElementText consumed the end element
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return info;
}

const QString appId = QStringLiteral(LOOMVANE_APP_ID);
const QString executable = QStringLiteral(LOOMVANE_EXECUTABLE);

TEST(AppId, DesktopEntryStartsTheProgramWithTheIdsIcon)
{
    const auto entry = readDesktopEntry(sourceFile("app/desktop/" LOOMVANE_APP_ID ".desktop"));
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_EQ(entry.value("Name"), "Loomvane"); // the window's caption
    EXPECT_EQ(entry.value("Icon"), appId);
    EXPECT_EQ(entry.value("Exec").section(' ', 0, 0), executable);
    EXPECT_EQ(entry.value("TryExec"), executable);
}

TEST(AppId, MetainfoNamesTheIdItsEntryAndTheProgram)
{
    const Metainfo info = readMetainfo(QStringLiteral(LOOMVANE_METAINFO));
    EXPECT_EQ(info.id, appId);
    EXPECT_EQ(info.name, "Loomvane");
    EXPECT_EQ(info.launchable, appId + ".desktop");
    EXPECT_EQ(info.binary, executable);
}

TEST(AppId, NewestReleaseIsTheProjectsVersion)
{
    const Metainfo info = readMetainfo(QStringLiteral(LOOMVANE_METAINFO));
    ASSERT_FALSE(info.releases.isEmpty());
    EXPECT_EQ(info.releases.first(), LOOMVANE_VERSION)
        << "a new version needs its <release> entry in the metainfo";
}

} // namespace
