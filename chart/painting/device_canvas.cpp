/*
 * Paints opaque device-pixel rectangles either by writing 32-bit pixels itself or through the
 * painter. The constructor makes that choice once: `image_` stays null unless every condition for
 * direct writing holds, and a fill then looks only at that pointer and its colours' alpha.
 * Rectangles arrive in grid coordinates, are moved by `offset_` and are cut to `allowed_`. Both
 * are read once, so the painter's transform and clip must stay unchanged while a canvas lives.
 */
#include "chart/painting/device_canvas.h"

#include "chart/painting/painter_image.h"

#include <QPaintEngine>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace loomvane::chart {

namespace {

// An opaque colour is the same 32-bit value in all three formats, so one `QRgb` can be stored
// unconverted.
bool writableFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

DeviceCanvas::DeviceCanvas(QPainter& painter) : painter_(painter), grid_(painter)
{
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setWorldTransform(grid_.deviceSpace(), true);

    QImage* image = painterImage(painter_);
    // Read after the grid's transform is applied, so the translation includes it.
    const QTransform placed = painter_.deviceTransform();
    // Direct writes neither blend nor scale, and `allowed_` knows only the system clip, so a clip
    // set on the painter also leaves `image_` null.
    if (!image || painter_.hasClipping() ||
        painter_.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter_.opacity() != 1.0 || placed.type() > QTransform::TxTranslate)
        return;
    // A shared image would be copied by writing to it, away from what the painter draws on.
    if (!writableFormat(image->format()) || !image->isDetached())
        return;
    offset_ = QPoint(int(std::lround(placed.dx())), int(std::lround(placed.dy())));
    const QRect whole = image->rect();
    const QRegion clip = painter_.paintEngine()->systemClip();
    // An empty system clip means no restriction, not that nothing may be drawn.
    if (clip.isEmpty()) {
        allowed_.append(whole);
    } else {
        for (const QRect& part : clip)
            allowed_.append(part & whole);
    }
    // Set last, so each early return above leaves the painter path in use.
    image_ = image;
}

DeviceCanvas::~DeviceCanvas()
{
    painter_.restore();
}

// Flooring first gives 10.2 and 10.9 the same start, that of logical pixel 10.
int DeviceCanvas::lineStart(double logical) const
{
    return grid_.at(std::floor(logical));
}

void DeviceCanvas::fill(const QRect& rect, const QColor& color)
{
    if (rect.isEmpty())
        return;
    // A translucent colour has to be blended with what lies beneath, which the painter does.
    if (image_ && color.alpha() == 255)
        writeDirect(rect, color.rgba());
    else
        painter_.fillRect(rect, color);
}

void DeviceCanvas::writeDirect(const QRect& rect, QRgb pixel)
{
    const QRect placed = rect.translated(offset_);
    uchar* bits = image_->bits();
    const qsizetype stride = image_->bytesPerLine();
    for (const QRect& allowed : allowed_) {
        const QRect r = placed & allowed;
        if (r.isEmpty())
            continue;
        // The first row pixel by pixel, the others as copies of it: the copy is vectorised.
        auto* first = reinterpret_cast<QRgb*>(bits + r.top() * stride) + r.left();
        std::fill_n(first, r.width(), pixel);
        const size_t bytes = size_t(r.width()) * sizeof(QRgb);
        for (int y = r.top() + 1; y <= r.bottom(); ++y)
            std::memcpy(reinterpret_cast<QRgb*>(bits + y * stride) + r.left(), first, bytes);
    }
}

} // namespace loomvane::chart

namespace loomvane::chart {

void DeviceCanvas::fillFramed(const QRect& rect, int line, const QColor& outline,
                              const QColor& inside, const QRect& within)
{
    // No inside is left: with `line` 2, a width of 4 is all outline, while 5 leaves one inner
    // column.
    if (rect.width() <= 2 * line || rect.height() <= 2 * line) {
        fill(rect & within, outline);
        return;
    }
    if (image_ && outline.alpha() == 255 && inside.alpha() == 255) {
        writeFramedDirect(rect, line, outline.rgba(), inside.rgba(), within);
        return;
    }
    // Each side a fill of its own around the inside, so that every pixel is written once.
    const int w = rect.width();
    const int h = rect.height();
    fill(QRect(rect.left(), rect.top(), w, line) & within, outline);
    fill(QRect(rect.left(), rect.bottom() + 1 - line, w, line) & within, outline);
    // The sides omit the corners: for 10 by 8 and `line` 1 they are 1 by 6 each, between strips of
    // 10 by 1.
    fill(QRect(rect.left(), rect.top() + line, line, h - 2 * line) & within, outline);
    fill(QRect(rect.right() + 1 - line, rect.top() + line, line, h - 2 * line) & within, outline);
    fill(rect.adjusted(line, line, -line, -line) & within, inside);
}

void DeviceCanvas::writeFramedDirect(const QRect& rect, int line, QRgb outline, QRgb inside,
                                     const QRect& within)
{
    // One row through the middle, made once and copied onto every middle row.
    row_.assign(size_t(rect.width()), inside);
    std::fill_n(row_.begin(), line, outline);
    std::fill_n(row_.end() - line, line, outline);
    const QRect placed = rect.translated(offset_);
    const QRect cut = within.translated(offset_);
    uchar* bits = image_->bits();
    const qsizetype stride = image_->bytesPerLine();
    for (const QRect& allowed : allowed_) {
        const QRect r = placed & cut & allowed;
        if (r.isEmpty())
            continue;
        const size_t bytes = size_t(r.width()) * sizeof(QRgb);
        // Skips the columns cut off at the left, so a cut rectangle gets no outline along the cut.
        const QRgb* middle = row_.data() + (r.left() - placed.left());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(bits + y * stride) + r.left();
            // Measured from the uncut rectangle: top 10, height 8 and `line` 2 make rows 10, 11,
            // 16 and 17 outline.
            const bool edge = y < placed.top() + line || y > placed.bottom() - line;
            if (edge)
                std::fill_n(out, r.width(), outline);
            else
                std::memcpy(out, middle, bytes);
        }
    }
}

} // namespace loomvane::chart
