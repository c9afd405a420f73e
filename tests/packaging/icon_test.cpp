// The program's icon: the 32 x 32, 16-colour picture the window and the hicolor theme use, and
// the scalable drawing it is rendered from.
#include "tool.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

const QString resourceIcon = QStringLiteral(":/icons/loomvane-32.png");

TEST(Icon, ResourceIs32By32)
{
    const QImage icon(resourceIcon);
    ASSERT_FALSE(icon.isNull()) << "the program's icon resource is missing";
    EXPECT_EQ(icon.size(), QSize(32, 32));
}

TEST(Icon, HasAtMostSixteenColours)
{
    const QImage icon = QImage(resourceIcon).convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            colours.insert(icon.pixel(x, y));
    EXPECT_LE(colours.size(), 16);
}

TEST(Icon, IsStoredAsAFourBitPalette)
{
    QFile file(resourceIcon);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The signature (8 bytes), then the IHDR chunk: length, type, width, height, bit depth,
    // colour type.
    const QByteArray head = file.read(26);
    ASSERT_EQ(head.size(), 26);
    ASSERT_EQ(head.mid(12, 4), "IHDR");
    EXPECT_EQ(int(head.at(24)), 4) << "bit depth";
    EXPECT_EQ(int(head.at(25)), 3) << "colour type (3 is indexed)";
}

// Catches a drawing changed without running ui/icons/render.sh.
TEST(Icon, IsTheRenderingOfTheScalableDrawing)
{
    const QString rsvg = findTool("rsvg-convert");
    if (rsvg.isEmpty()) {
        GTEST_SKIP() << "rsvg-convert is not installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString rendered = dir.filePath("rendered.png");
    const ToolRun run = runTool(
        rsvg, {"-w", "32", "-h", "32", "-o", rendered, sourceFile("ui/icons/loomvane.svg")});
    ASSERT_TRUE(run.finished && run.exitCode == 0) << run.output.toStdString();

    // Premultiplied, so that the colour of a nearly transparent pixel counts for little.
    const QImage drawing = QImage(rendered).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage icon = QImage(resourceIcon).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(drawing.size(), icon.size());
    // The palette leaves the antialiased corners a little off; a changed picture is far more.
    int worst = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb a = drawing.pixel(x, y);
            const QRgb b = icon.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    }
    EXPECT_LE(worst, 40) << "ui/icons/loomvane-32.png is not the rendering of loomvane.svg";
}

} // namespace
