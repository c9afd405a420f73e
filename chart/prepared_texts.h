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
        : m_font(font), m_transform(QTransform::fromScale(scale, scale))
    {
    }

    const PreparedText& get(const QString& plain) const
    {
        return m_texts.get(plain, [this](const QString& t) {
            PreparedText prepared{QStaticText(t), 0};
            prepared.text.setTextFormat(Qt::PlainText);
            prepared.text.prepare(m_transform, m_font);
            prepared.width = prepared.text.size().width();
            return prepared;
        });
    }
    const QStaticText& text(const QString& plain) const { return get(plain).text; }
    double width(const QString& plain) const { return get(plain).width; }
    const QFont& font() const { return m_font; }
    qreal scale() const { return m_transform.m11(); }

    // Forgets the texts not asked for since the last call.
    void endRound() { m_texts.endRound(); }
    qsizetype size() const { return m_texts.size(); }

private:
    QFont m_font;
    QTransform m_transform;
    TextCache<PreparedText> m_texts;
};

} // namespace loomvane::chart
