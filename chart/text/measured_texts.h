#pragma once

#include "chart/geometry/text_metrics.h"
#include "chart/text/text_cache.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStaticText>
#include <QTransform>
#include <optional>

namespace loomvane::chart {

// A text's width, measured once, and its layout for drawing, made once if it is drawn as a
// prepared text.
struct MeasuredText
{
    double width = 0;
    mutable std::optional<QStaticText> laidOut;
};

// Texts measured once in one font while they are in use, the axis numbers and bar labels, which
// barely change between ticks. Measuring is the text's advance alone; a prepared QStaticText (a
// painter over a recorder, a line layout) costs several times that on the feed's cache-cold
// tick, so it is made only for a text drawn as one: the Y labels, drawn into a kept image. An X
// label is drawn once as plain text and copied from its kept pixels afterwards.
class MeasuredTexts final : public TextMetrics
{
public:
    // scale: the device pixel ratio the texts will mostly be drawn at.
    explicit MeasuredTexts(const QFont& font, qreal scale = 1)
        : font_(font), metrics_(font), transform_(QTransform::fromScale(scale, scale))
    {
    }

    const MeasuredText& get(const QString& plain) const
    {
        return texts_.get(plain, [this](const QString& t) {
            return MeasuredText{metrics_.horizontalAdvance(t), std::nullopt};
        });
    }
    // The text laid out for QPainter::drawStaticText, at the scale given.
    const QStaticText& text(const QString& plain) const
    {
        const MeasuredText& measured = get(plain);
        if (!measured.laidOut) {
            QStaticText laidOut(plain);
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.prepare(transform_, font_);
            measured.laidOut = std::move(laidOut);
        }
        return *measured.laidOut;
    }
    double width(const QString& plain) const override { return get(plain).width; }
    double height() const override { return metrics_.height(); }
    const QFont& font() const { return font_; }
    qreal scale() const { return transform_.m11(); }

    // Forgets the texts not asked for since the last call.
    void endRound() { texts_.endRound(); }
    qsizetype size() const { return texts_.size(); }

private:
    QFont font_;
    QFontMetricsF metrics_;
    QTransform transform_;
    TextCache<MeasuredText> texts_;
};

} // namespace loomvane::chart
