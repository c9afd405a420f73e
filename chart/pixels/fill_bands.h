#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <vector>

namespace loomvane::chart {

// Opaque fills of one frame kept in paint order and written into a 32-bit image together, so
// that each pixel is written once however many fills cover it: the image is cut into horizontal
// bands at every fill's top and bottom, each band's row is made in a small buffer from its fills
// in order (again only where fills come or go), and that row is copied onto every row of the band.
class FillBands
{
public:
    // A fill in the image's pixels; it must lie within the image.
    void add(const QRect& rect, QRgb pixel);
    qsizetype size() const { return qsizetype(fills_.size()); }
    bool isEmpty() const { return fills_.empty(); }
    void clear() { fills_.clear(); }
    // Whether a fill from `from` on touches the rectangle.
    bool touches(const QRect& rect, qsizetype from) const;
    // Writes the fills [from, to) into the image, only within the allowed rectangles.
    void write(QImage& image, const QList<QRect>& allowed, qsizetype from, qsizetype to);

private:
    struct Fill
    {
        int left, top, right, bottom; // right and bottom one past the last pixel
        QRgb pixel;
        int order; // its place in paint order
    };
    struct Run
    {
        int left, right;
    };
    // A fill that comes or goes at a band's top.
    struct Change
    {
        int left, right, order;
        bool comes;
    };

    std::vector<Fill> fills_;
    void compose(const Change& change);
    void coveredRuns();

    std::vector<int> starts_;
    std::vector<int> ends_;
    std::vector<Fill> active_; // the fills over a band, in paint order
    std::vector<Change> changes_;
    int cover_ = -1; // the fill spanning the band's one run, if there is one
    std::vector<Run> runs_;
    std::vector<QRgb> row_;
};

} // namespace loomvane::chart
