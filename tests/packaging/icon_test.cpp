// The program's icon: the 32 x 32, 16-colour picture, the full-colour ones at the other sizes the
// window and the hicolor theme use, and the scalable drawing they are all rendered from.
#include "tool.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

const QString resourceIcon = QStringLiteral(":/icons/loomvane-32.png");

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

class IconSize : public testing::TestWithParam<int>
{
protected:
    QString resource() const { return QStringLiteral(":/icons/loomvane-%1.png").arg(GetParam()); }
};

TEST_P(IconSize, ResourceHasThatSize)
{
    const QImage icon(resource());
    ASSERT_FALSE(icon.isNull()) << resource().toStdString() << " is missing";
    EXPECT_EQ(icon.size(), QSize(GetParam(), GetParam()));
}

// Catches a drawing changed without running ui/icons/render.sh.
TEST_P(IconSize, IsTheRenderingOfTheScalableDrawing)
{
    const QString rsvg = findTool("rsvg-convert");
    if (rsvg.isEmpty()) {
        GTEST_SKIP() << "rsvg-convert is not installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString rendered = dir.filePath("rendered.png");
    const QString size = QString::number(GetParam());
    const ToolRun run = runTool(
        rsvg, {"-w", size, "-h", size, "-o", rendered, sourceFile("ui/icons/loomvane.svg")});
    ASSERT_TRUE(run.finished && run.exitCode == 0) << run.output.toStdString();

    // Premultiplied, so that the colour of a nearly transparent pixel counts for little.
    const QImage drawing = QImage(rendered).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage icon = QImage(resource()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(drawing.size(), icon.size());
    // The 32 px palette leaves the antialiased corners a little off, and another librsvg may
    // blend edges a little differently; a changed picture is far more.
    int worst = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb a = drawing.pixel(x, y);
            const QRgb b = icon.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    }
    EXPECT_LE(worst, 40) << resource().toStdString() << " is not the rendering of loomvane.svg";
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconSize, testing::Values(LOOMVANE_ICON_SIZES),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Px" + std::to_string(info.param);
                         });

} // namespace
