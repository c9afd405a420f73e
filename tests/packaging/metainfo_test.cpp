// The AppStream metainfo leads a software centre to the project: its homepage, its bug tracker
// and a screenshot, which is the picture in docs/ at the size the metainfo declares.
#include "tool.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

struct Metainfo
{
    QMap<QString, QString> urls; // by type
    QString screenshot;
    QSize screenshotSize;
    bool read = false;
};

Metainfo readMetainfo()
{
    Metainfo info;
    QFile file(QStringLiteral(LOOMVANE_METAINFO));
    if (!file.open(QIODevice::ReadOnly))
        return info;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == u"url") {
            const QString type = attributes.value("type").toString();
            info.urls.insert(type, xml.readElementText());
        } else if (xml.name() == u"image" && attributes.value("type") == u"source") {
            info.screenshotSize =
                QSize(attributes.value("width").toInt(), attributes.value("height").toInt());
            info.screenshot = xml.readElementText();
        }
    }
    info.read = !xml.hasError();
    return info;
}

TEST(Metainfo, NamesTheHomepageAndTheBugTracker)
{
    const Metainfo info = readMetainfo();
    ASSERT_TRUE(info.read);
    EXPECT_TRUE(info.urls.value("homepage").startsWith("https://")) << "no homepage";
    EXPECT_TRUE(info.urls.value("bugtracker").startsWith("https://")) << "no bug tracker";
}

// The published screenshot is docs/screenshot.png; the declared size must follow it when
// scripts/screenshot.sh makes a new one.
TEST(Metainfo, ScreenshotIsThePictureInDocsAtItsSize)
{
    const Metainfo info = readMetainfo();
    ASSERT_TRUE(info.read);
    EXPECT_TRUE(info.screenshot.startsWith("https://") &&
                info.screenshot.endsWith("/screenshot.png"))
        << info.screenshot.toStdString();
    const QImage picture(sourceFile("docs/screenshot.png"));
    ASSERT_FALSE(picture.isNull()) << "docs/screenshot.png is missing";
    EXPECT_EQ(info.screenshotSize, picture.size());
}

} // namespace
