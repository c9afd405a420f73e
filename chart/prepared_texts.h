#pragma once

#include "chart/text_cache.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QStaticText>
#include <QTransform>
#include <optional>

namespace loomvane::chart {

// A text laid out once, with its width taken from that same layout.
struct PreparedText
{
    // The layout's glyphs with their places from the text's top left, in logical pixels.
    QList<QGlyphRun> runs;
    double width = 0;
    // For a painter whose scale the runs cannot be drawn at: made on first use.
    mutable std::optional<QStaticText> staticText;
};

// Texts laid out once in one font and drawn again frame after frame: the axis numbers and bar
// labels barely change between ticks, and laying text out is most of a frame's cost. Each text
// is shaped once while it is in use; the layout measures with the same shaping it draws.
class PreparedTexts
{
public:
    // scale: the device pixel ratio the texts will mostly be drawn at.
    explicit PreparedTexts(const QFont& font, qreal scale = 1)
        : font_(font), transform_(QTransform::fromScale(scale, scale))
    {
    }

    const PreparedText& get(const QString& plain) const;
    double width(const QString& plain) const { return get(plain).width; }
    // Draws the text with its top left at `at` in the painter's font and pen; pixel for pixel
    // what a QStaticText prepared for the painter's transform draws.
    void draw(QPainter& painter, const QPointF& at, const QString& plain) const;
    const QFont& font() const { return font_; }
    qreal scale() const { return transform_.m11(); }

    // Forgets the texts not asked for since the last call.
    void endRound() { texts_.endRound(); }
    qsizetype size() const { return texts_.size(); }

private:
    QFont font_;
    QTransform transform_;
    TextCache<PreparedText> texts_;
};

} // namespace loomvane::chart
