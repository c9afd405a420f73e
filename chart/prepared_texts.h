#pragma once

#include "chart/text_cache.h"

#include <QFont>
#include <QStaticText>
#include <QTransform>

namespace loomvane::chart {

// A text laid out once, with its width taken from that same layout.
struct PreparedText
{
    QStaticText text;
    double width = 0;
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

    const PreparedText& get(const QString& plain) const
    {
        return texts_.get(plain, [this](const QString& t) {
            PreparedText prepared{QStaticText(t), 0};
            prepared.text.setTextFormat(Qt::PlainText);
            prepared.text.prepare(transform_, font_);
            prepared.width = prepared.text.size().width();
            return prepared;
        });
    }
    const QStaticText& text(const QString& plain) const { return get(plain).text; }
    double width(const QString& plain) const { return get(plain).width; }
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
