/*
 * Fills plain and framed rectangles in device pixels, writing straight into the memory of the
 * QImage being painted where the painter's state allows it and going through QPainter otherwise.
 * The constructor saves the painter, moves it to device space and decides once whether direct
 * writing is open; the destructor restores it. Each fill then also needs opaque colours to take
 * the direct way. Direct writes are shifted by m_offset and cut to the m_allowed rectangles, so
 * the painter's clip, opacity, composition mode and transform must not change while the canvas
 * lives.
 */
#include "chart/device_canvas.h"

#include <QPaintEngine>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace loomvane::chart {

namespace {

// An opaque QRgb has the same 32 bits in each of these formats, so one pixel value serves them all
// without conversion.
bool writableFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

DeviceCanvas::DeviceCanvas(QPainter& painter) : m_painter(painter), m_grid(painter)
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setWorldTransform(m_grid.deviceSpace(), true);

    QPaintEngine* engine = m_painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const QTransform placed = m_painter.deviceTransform();
    // Direct writing replaces pixels and knows only a shift, so a clip, blending or scaling leaves
    // the work to QPainter. The state is saved by now, so returning early still pairs with the
    // restore in the destructor.
    if (!engine || engine->type() != QPaintEngine::Raster || !device ||
        device->devType() != QInternal::Image || m_painter.hasClipping() ||
        m_painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        m_painter.opacity() != 1.0 || placed.type() > QTransform::TxTranslate)
        return;
    auto* image = static_cast<QImage*>(device);
    // A shared image would be copied by writing to it, away from what the painter draws on.
    if (!writableFormat(image->format()) || !image->isDetached())
        return;
    m_offset = QPoint(int(std::lround(placed.dx())), int(std::lround(placed.dy())));
    const QRect whole = image->rect();
    const QRegion clip = engine->systemClip();
    // The system clip is in device pixels, like the image's own rectangle; an empty region counts
    // as no clip.
    if (clip.isEmpty()) {
        m_allowed.append(whole);
    } else {
        for (const QRect& part : clip)
            m_allowed.append(part & whole);
    }
    // Set last, because fill takes a non-null m_image as leave to use m_offset and m_allowed.
    m_image = image;
}

DeviceCanvas::~DeviceCanvas()
{
    m_painter.restore();
}

int DeviceCanvas::lineStart(double logical) const
{
    // Floor goes down for negative places too: -0.5 gives -1, where a cast to int would give 0.
    return m_grid.at(std::floor(logical));
}

void DeviceCanvas::fill(const QRect& rect, const QColor& color)
{
    if (rect.isEmpty())
        return;
    if (m_image && color.alpha() == 255)
        writeDirect(rect, color.rgba());
    else
        m_painter.fillRect(rect, color);
}

void DeviceCanvas::writeDirect(const QRect& rect, QRgb pixel)
{
    const QRect placed = rect.translated(m_offset);
    uchar* bits = m_image->bits();
    const qsizetype stride = m_image->bytesPerLine();
    for (const QRect& allowed : m_allowed) {
        const QRect r = placed & allowed;
        if (r.isEmpty())
            continue;
        // The first row pixel by pixel, the others as copies of it: the copy is vectorised.
        const auto* first = reinterpret_cast<QRgb*>(bits + r.top() * stride) + r.left();
        std::fill_n(const_cast<QRgb*>(first), r.width(), pixel);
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
    // With no room left inside, the outline takes it all: a width of 4 with a line of 2 has no
    // inside column.
    if (rect.width() <= 2 * line || rect.height() <= 2 * line) {
        fill(rect & within, outline);
        return;
    }
    if (m_image && outline.alpha() == 255 && inside.alpha() == 255) {
        writeFramedDirect(rect, line, outline.rgba(), inside.rgba(), within);
        return;
    }
    // Each side a fill of its own around the inside, so that every pixel is written once.
    const int w = rect.width();
    const int h = rect.height();
    fill(QRect(rect.left(), rect.top(), w, line) & within, outline);
    // QRect's bottom is inclusive: for rows 0 to 9 and a line of 2 this starts at 9 + 1 - 2 = 8
    // and covers rows 8 and 9.
    fill(QRect(rect.left(), rect.bottom() + 1 - line, w, line) & within, outline);
    fill(QRect(rect.left(), rect.top() + line, line, h - 2 * line) & within, outline);
    fill(QRect(rect.right() + 1 - line, rect.top() + line, line, h - 2 * line) & within, outline);
    fill(rect.adjusted(line, line, -line, -line) & within, inside);
}

void DeviceCanvas::writeFramedDirect(const QRect& rect, int line, QRgb outline, QRgb inside,
                                     const QRect& within)
{
    // One row through the middle, made once and copied onto every middle row.
    m_row.assign(size_t(rect.width()), inside);
    std::fill_n(m_row.begin(), line, outline);
    std::fill_n(m_row.end() - line, line, outline);
    const QRect placed = rect.translated(m_offset);
    const QRect cut = within.translated(m_offset);
    uchar* bits = m_image->bits();
    const qsizetype stride = m_image->bytesPerLine();
    for (const QRect& allowed : m_allowed) {
        const QRect r = placed & cut & allowed;
        if (r.isEmpty())
            continue;
        const size_t bytes = size_t(r.width()) * sizeof(QRgb);
        // The row spans the uncut rectangle, so a cut on the left skips into it: placed at -3 and
        // cut at 0, copying starts at its fourth pixel, and no outline appears at the cut.
        const QRgb* middle = m_row.data() + (r.left() - placed.left());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(bits + y * stride) + r.left();
            const bool edge = y < placed.top() + line || y > placed.bottom() - line;
            if (edge)
                std::fill_n(out, r.width(), outline);
            else
                std::memcpy(out, middle, bytes);
        }
    }
}

} // namespace loomvane::chart
