#include "chart/pixels/device_canvas.h"
#include "chart/pixels/painter_image.h"

#include <QBackingStore>
#include <QPicture>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace loomvane::chart;

namespace {

struct Target
{
    QImage::Format format;
    qreal ratio;
};

std::string targetName(const Target& t)
{
    const char* format = t.format == QImage::Format_RGB32    ? "rgb32"
                         : t.format == QImage::Format_ARGB32 ? "argb32"
                                                             : "argb32_premultiplied";
    return std::string(format) + "_ratio_" + std::to_string(int(t.ratio * 100));
}

void PrintTo(const Target& t, std::ostream* out)
{
    *out << targetName(t);
}

std::vector<Target> targets()
{
    std::vector<Target> out;
    for (QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied})
        for (qreal ratio : {1.0, 1.25, 1.5, 2.0})
            out.push_back({format, ratio});
    return out;
}

const QSize Size(61, 37);

QImage blank(const Target& t)
{
    QImage image(Size * t.ratio, t.format);
    image.setDevicePixelRatio(t.ratio);
    image.fill(Qt::white);
    return image;
}

// Painter calls and fills on the device grid in turn, so that each reads what the one before
// left: a fill written straight into the pixels must be seen by the painter's blending after
// it, and not be painted over by anything the engine held back.
void paintInTurns(QPainter& painter)
{
    painter.translate(3, 2);
    painter.fillRect(QRectF(0, 0, 40, 20), QColor(0x20, 0x40, 0x60));
    {
        DeviceCanvas canvas(painter);
        canvas.fill(QRect(5, 4, 30, 17), QColor(0xE0, 0x10, 0x10));
        canvas.fillFramed(QRect(20, 10, 40, 30), 2, Qt::black, QColor(0x10, 0xC0, 0x30),
                          QRect(0, 0, 200, 200));
    }
    painter.fillRect(QRectF(10, 8, 30, 20), QColor(0xFF, 0xFF, 0x00, 0x80));
    {
        DeviceCanvas canvas(painter);
        canvas.fill(QRect(0, 30, 200, 3), QColor(0x80, 0x80, 0xFF));
    }
    painter.drawLine(QPointF(0, 0), QPointF(50, 30));
}

class PainterImage : public ::testing::TestWithParam<Target>
{
};

// The raster engine hands over the very image it draws into, and fills written into its bits
// give the same pixels as the painter's own fills, at every pixel ratio and 32-bit format.
TEST_P(PainterImage, IsTheImageDrawnIntoAndItsWritesEqualThePaintersFills)
{
    QImage direct = blank(GetParam());
    {
        QPainter painter(&direct);
        ASSERT_EQ(painterImage(painter), &direct);
        EXPECT_EQ(painterImage(painter)->format(), GetParam().format);
        EXPECT_TRUE(direct.isDetached());
        paintInTurns(painter);
    }
    QImage painted = blank(GetParam());
    {
        QPainter painter(&painted);
        // A clip makes every fill go through the painter.
        painter.setClipRect(QRect(QPoint(0, 0), Size));
        paintInTurns(painter);
    }
    ASSERT_EQ(direct.size(), painted.size());
    int differing = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            differing += direct.pixel(x, y) != painted.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(FormatsAndRatios, PainterImage, ::testing::ValuesIn(targets()),
                         [](const auto& info) { return targetName(info.param); });

// A window's paint goes into its backing store's image; a recording gives no image.
class BackingStoreProbe : public QWidget
{
public:
    bool painted = false;
    bool intoTheStore = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QImage* image = painterImage(painter);
        intoTheStore = image && image == backingStore()->paintDevice();
        painted = true;
    }
};

TEST(PainterImageDevices, AWindowPaintsIntoItsBackingStoresImage)
{
    BackingStoreProbe window;
    window.resize(Size);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.painted; }));
    EXPECT_TRUE(window.intoTheStore);
}

TEST(PainterImageDevices, ARecordingHasNoImage)
{
    QPicture picture;
    QPainter painter(&picture);
    EXPECT_EQ(painterImage(painter), nullptr);
}

} // namespace
