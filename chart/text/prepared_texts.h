#pragma once

#include "chart/text/text_cache.h"

#include <QFont>
#include <QFontMetricsF>

namespace loomvane::chart {

// A text measured once.
struct PreparedText
{
    double width = 0;
};

// Texts measured once in one font while they are in use, the axis numbers and bar labels, which
// barely change between ticks. The texts are drawn as plain strings: a prepared QStaticText
// (a painter over a recorder, a line layout) costs several times the drawing on the feed's
// cache-cold tick, and the chart draws each text only once anyway, the Y labels into a kept
// image and an X label before it is copied from its kept pixels.
class PreparedTexts
{
public:
    // scale: the device pixel ratio the texts will mostly be drawn at.
    explicit PreparedTexts(const QFont& font, qreal scale = 1)
        : font_(font), metrics_(font), scale_(scale)
    {
    }

    const PreparedText& get(const QString& plain) const
    {
        return texts_.get(plain, [this](const QString& t) {
            return PreparedText{metrics_.horizontalAdvance(t)};
        });
    }
    double width(const QString& plain) const { return get(plain).width; }
    const QFont& font() const { return font_; }
    qreal scale() const { return scale_; }

    // Forgets the texts not asked for since the last call.
    void endRound() { texts_.endRound(); }
    qsizetype size() const { return texts_.size(); }

private:
    QFont font_;
    QFontMetricsF metrics_;
    qreal scale_ = 1;
    TextCache<PreparedText> texts_;
};

} // namespace loomvane::chart
