#pragma once

#include "chart/painting/text_resolution.h"
#include "chart/text/text_cache.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <vector>

namespace loomvane::chart {

struct XLabel;

// What a label's pixels depend on besides its text.
struct LabelLook
{
    QFont font;
    QColor color;
    QColor background;
    TextResolution resolution;
    QImage::Format format = QImage::Format_Invalid;

    bool operator==(const LabelLook&) const = default;
};

// A label as it was drawn once on its background: the device pixels its glyphs touch, and
// where they start from the label's origin.
struct LabelPixels
{
    QImage image;
    QPoint offset;
};

// The X labels' pixels, each taken from the target the first time it is drawn there and kept
// while its bar is shown: a label's text never changes in its life (twenty ticks of the feed),
// only its place, and drawing its glyphs afresh is a large share of a frame. Kept per look, as a
// window's repaint and a render into an image of another format take turns; per round, what
// was not used is forgotten, and a look with it.
class KeptXLabels
{
public:
    // The pixels kept for a text in that look; null when there are none yet.
    const LabelPixels* find(const QString& text, const LabelLook& look);
    // Keeps what a text drew in that look: `drawn` holds the pixels around its origin, at
    // `origin` in it, which were all `look.background` before. Keeps nothing when the glyphs
    // may reach beyond `drawn`.
    void keep(const QString& text, const LabelLook& look, const QImage& drawn,
              const QPoint& origin);

    // Forgets the labels neither asked for since the last call nor among those held: a label
    // that thinning leaves out in one frame may be drawn again a few ticks later.
    void endRound(const QList<XLabel>& held);
    void clear() { looks_.clear(); }
    // How many labels are kept, over all looks.
    qsizetype size() const;

    // How many labels were copied from kept pixels rather than drawn, over this one's life.
    qint64 copies() const { return copies_; }
    void noteCopy() { ++copies_; }

private:
    qint64 copies_ = 0;
    struct Kept
    {
        LabelLook look;
        TextCache<LabelPixels> labels;
    };
    Kept& slot(const LabelLook& look);
    std::vector<Kept> looks_; // the last used first
};

} // namespace loomvane::chart
