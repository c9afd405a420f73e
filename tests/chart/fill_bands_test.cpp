/*
 * Checks that fills and image copies made through a DeviceCanvas leave the same pixels as plain
 * painter drawing. Each fill list is drawn twice onto equal white images, once through the canvas
 * under a system clip and once with fillRect in list order under a painter clip, and the two are
 * compared. A second suite puts an image copy between two groups of fills and draws it through the
 * canvas both times, where a painter clip changes the route the fills take. Coordinates are device
 * pixels throughout, whatever the ratio.
 */
#include "chart/pixels/device_canvas.h"
#include "chart/pixels/painter_image.h"
#include "chart_pictures.h"
#include "tests/support/row_name.h"

#include <QPaintEngine>
#include <QPainter>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace loomvane::chart;
using loomvane::chart::testing::differingPixels;

namespace {

// One fill in device pixels; a framed one when `line` is set.
struct Fill
{
    QRect rect;
    QColor color;
    int line = 0;
    QColor inside = {};
    // Cuts the frame and its inside alike. The canvas gets it for framed fills only, while the
    // painter's side applies it to each fill, so a plain fill has to keep this default, which
    // reaches far past the 90 by 60 image.
    QRect within = QRect(-1000, -1000, 3000, 3000);
};

struct FillList
{
    std::string name;
    qreal ratio;
    std::vector<Fill> fills;
    std::vector<QRect> clip; // the system clip in device pixels; none when empty
};

void PrintTo(const FillList& row, std::ostream* out)
{
    *out << row.name;
}

const QSize Device(90, 60);
// The colours are opaque, so where fills overlap only the last one shows and a wrong order changes
// pixels.
const QColor Back(0xF0, 0xF0, 0xF0), Grid(0xD0, 0xD0, 0xD0), Axis(0x70, 0x70, 0x70);
const QColor Bar(0x20, 0x60, 0xC0), Red(0xE0, 0x10, 0x10);

std::vector<FillList> rows()
{
    const QRect all(0, 0, 90, 60);
    std::vector<FillList> out;
    // The same rectangles serve both ratios: they are device pixels already, so at 1.5 the canvas
    // must not scale them.
    for (qreal ratio : {1.0, 1.5}) {
        const std::string r = ratio == 1.0 ? "_ratio_100" : "_ratio_150";
        out.push_back({"overlapping" + r,
                       ratio,
                       {{all, Back},
                        {QRect(10, 5, 40, 30), Red},
                        {QRect(30, 20, 50, 30), Bar},
                        {QRect(20, 10, 15, 40), Grid}},
                       {}});
        // The clip splits rows 0 to 19 into two spans with columns 40 to 49 left out, and shuts
        // out rows 20 to 24 altogether.
        out.push_back({"cut_by_the_clip" + r,
                       ratio,
                       {{all, Back}, {QRect(5, 5, 80, 50), Bar}, {QRect(0, 30, 90, 2), Axis}},
                       {QRect(0, 0, 40, 20), QRect(50, 0, 40, 20), QRect(10, 25, 70, 30)}});
        // A width of 0 and a height of -2 must both paint nothing. No fill covers the whole image
        // here, so a stray pixel would stand out on white.
        out.push_back({"empty_and_one_pixel" + r,
                       ratio,
                       {{QRect(3, 3, 0, 10), Red},
                        {QRect(4, 4, 1, 1), Bar},
                        {QRect(60, 2, 1, 50), Axis},
                        {QRect(8, 40, 10, -2), Red},
                        {QRect(2, 50, 80, 1), Grid}},
                       {}});
        // The first bar spans rows 20 to 54, but its limits end at row 49, so it is cut open at
        // the bottom and shows no lower frame line. The clip is L-shaped and hides the second bar
        // from row 25 down.
        out.push_back({"framed_bar_over_a_grid_line" + r,
                       ratio,
                       {{all, Back},
                        {QRect(5, 30, 80, 1), Grid},
                        {QRect(40, 5, 1, 50), Grid},
                        {QRect(30, 20, 16, 35), Qt::black, 1, Bar, QRect(5, 5, 80, 45)},
                        {QRect(60, 10, 12, 44), Qt::black, 2, Red, all}},
                       {QRect(0, 0, 90, 25), QRect(0, 25, 50, 35)}});
        // Spans widen, narrow and split from row to row: rows 45 to 52 hold only columns 12 to 16
        // and 50 to 54, and the white between them must survive.
        out.push_back({"wider_over_narrower_then_a_gap" + r,
                       ratio,
                       {{QRect(20, 5, 20, 40), Grid},
                        {QRect(5, 15, 70, 5), Bar},
                        {QRect(10, 25, 60, 10), Back},
                        {QRect(12, 30, 5, 25), Red},
                        {QRect(50, 28, 5, 25), Axis}},
                       {}});
        // Only the parts on the image may be written: 90 by 20 pixels of the first fill and the 10
        // by 10 corner of the second.
        out.push_back({"outside_the_image" + r,
                       ratio,
                       {{QRect(-10, -10, 200, 30), Grid}, {QRect(80, 50, 40, 40), Bar}},
                       {}});
    }
    return out;
}

QImage image(const FillList& row)
{
    QImage out(Device, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    out.setDevicePixelRatio(row.ratio);
    return out;
}

class FillBandsPixels : public ::testing::TestWithParam<FillList>
{
};

// The kept fills written band by band give the pixels of the painter's own fills made one
// after another, cut to the same clip.
TEST_P(FillBandsPixels, EqualThePaintersFillsInTheSameOrder)
{
    const FillList& row = GetParam();
    QRegion clip;
    for (const QRect& part : row.clip)
        clip += part;

    QImage banded = image(row);
    // The system clip is what a window's paint event sets: the fills stay straight writes.
    banded.paintEngine()->setSystemClip(clip);
    {
        QPainter painter(&banded);
        // Declared after the painter, the canvas is destroyed before it, while the painter is
        // still active.
        DeviceCanvas canvas(painter);
        // Without an image to write to directly, the comparison would not test the straight writes
        // at all.
        ASSERT_NE(painterImage(painter), nullptr);
        for (const Fill& f : row.fills) {
            if (f.line > 0)
                canvas.fillFramed(f.rect, f.line, f.color, f.inside, f.within);
            else
                canvas.fill(f.rect, f.color);
        }
    }
    banded.paintEngine()->setSystemClip(QRegion());

    QImage painted = image(row);
    // At ratio 1 the painter takes the rectangles as device pixels, as the canvas does.
    painted.setDevicePixelRatio(1);
    {
        QPainter painter(&painted);
        // A painter given an empty clip region draws nothing, whereas an empty system clip means
        // no clip, so the call is left out for rows without one.
        if (!clip.isEmpty())
            painter.setClipRegion(clip);
        // An empty rectangle fills nothing (Qt's fill would take it mirrored).
        for (const Fill& f : row.fills) {
            if (f.rect.isEmpty())
                continue;
            // The frame is a full fill with the inside laid over it: a 12 by 44 bar with a line of
            // 2 keeps an inside of 8 by 40. Limits are applied after the inset, so a cut edge gets
            // no line of its own.
            painter.fillRect(f.rect & f.within, f.color);
            if (f.line > 0)
                painter.fillRect(f.rect.adjusted(f.line, f.line, -f.line, -f.line) & f.within,
                                 f.inside);
        }
    }
    EXPECT_EQ(differingPixels(banded, painted), 0);
}

INSTANTIATE_TEST_SUITE_P(Lists, FillBandsPixels, ::testing::ValuesIn(rows()),
                         loomvane::test::rowName<FillList>);

} // namespace

namespace {

struct BlitCase
{
    std::string name;
    std::vector<Fill> before;
    std::vector<Fill> after;
};

void PrintTo(const BlitCase& row, std::ostream* out)
{
    *out << row.name;
}

// Covers columns 10 to 39 and rows 8 to 27; the cases below place their fills clear of it or
// across it.
const QRect ImageRect(10, 8, 30, 20);

std::vector<BlitCase> blitCases()
{
    const QRect all(0, 0, 90, 60);
    return {
        {"fills_after_it_clear_of_the_image",
         {{all, Back}, {QRect(5, 5, 50, 2), Grid}},
         {{QRect(50, 10, 10, 40), Bar}, {QRect(0, 40, 90, 1), Axis}}},
        {"a_fill_after_it_over_the_image",
         {{all, Back}, {QRect(5, 5, 50, 30), Grid}},
         {{QRect(30, 20, 20, 30), Bar, 1, Red, all}, {QRect(0, 12, 90, 1), Axis}}},
    };
}

QImage labelsLike()
{
    QImage out(ImageRect.size(), QImage::Format_RGB32);
    out.fill(QColor(0x30, 0x90, 0x30));
    // Dark dots on every third column, each in a row that depends on the column (column 21 has row
    // 1), make a shifted or mirrored copy differ.
    for (int x = 0; x < out.width(); x += 3)
        out.setPixel(x, x % out.height(), qRgb(0x10, 0x10, 0x10));
    return out;
}

void paintAround(QPainter& painter, const BlitCase& row, const QImage& kept)
{
    // The canvas lives only for this call, so it is gone before the caller's painter ends.
    DeviceCanvas canvas(painter);
    const auto paint = [&](const std::vector<Fill>& fills) {
        for (const Fill& f : fills) {
            if (f.line > 0)
                canvas.fillFramed(f.rect, f.line, f.color, f.inside, f.within);
            else
                canvas.fill(f.rect, f.color);
        }
    };
    paint(row.before);
    canvas.blit(ImageRect, kept);
    paint(row.after);
}

class KeptImageBetweenFills : public ::testing::TestWithParam<BlitCase>
{
};

// An image copied between fills lies over those before it and under those after it, whether
// the fills are kept and written together or painted one by one.
TEST_P(KeptImageBetweenFills, LiesWhereItWasCopied)
{
    const QImage kept = labelsLike();
    QImage direct(Device, QImage::Format_ARGB32_Premultiplied);
    direct.fill(Qt::white);
    {
        QPainter painter(&direct);
        paintAround(painter, GetParam(), kept);
    }
    QImage painted(Device, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::white);
    {
        // The clip spans the whole image and cuts nothing away, so any difference comes from the
        // route taken.
        QPainter painter(&painted);
        // A clip sends every fill through the painter at once.
        painter.setClipRect(QRect(QPoint(0, 0), Device));
        paintAround(painter, GetParam(), kept);
    }
    EXPECT_EQ(differingPixels(direct, painted), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptImageBetweenFills, ::testing::ValuesIn(blitCases()),
                         loomvane::test::rowName<BlitCase>);

} // namespace
