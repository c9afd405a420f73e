#pragma once

#include "chart/text/text_cache.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QStaticText>

namespace loomvane::chart {

// What a label's pixels depend on besides its text.
struct LabelLook
{
    QFont font;
    QColor color;
    QColor background;
    qreal scale = 1;
    int dpiX = 0;
    int dpiY = 0;
    QImage::Format format = QImage::Format_Invalid;

    bool operator==(const LabelLook&) const = default;
};

// A label drawn once on its background: the device pixels its glyphs touch, and where they
// start from the label's origin.
struct LabelPixels
{
    QImage image;
    QPoint offset;
};

// The X labels' pixels, each drawn once and kept while its bar is shown: a label's text never
// changes in its life, only its place, and drawing its glyphs afresh is a large share of a
// frame. Forgets everything when the look changes, and per round what was not used.
class KeptLabels
{
public:
    // The pixels of a text prepared in the look's font, drawn from a whole device pixel.
    const LabelPixels& get(const QString& text, const QStaticText& prepared, const LabelLook& look);

    // Forgets the labels not asked for since the last call.
    void endRound() { labels_.endRound(); }
    void clear()
    {
        labels_ = {};
        look_ = {};
    }
    qsizetype size() const { return labels_.size(); }

    // How many labels were copied from kept pixels rather than drawn, over this one's life.
    qint64 copies() const { return copies_; }
    void noteCopy() { ++copies_; }

private:
    qint64 copies_ = 0;
    LabelLook look_;
    TextCache<LabelPixels> labels_;
};

} // namespace loomvane::chart
