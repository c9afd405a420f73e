#pragma once

#include "text_cache.h"

#include <QFont>
#include <QStaticText>

namespace loomvane::chart {

// Texts laid out once in one font and drawn again frame after frame: the axis numbers and bar
// labels barely change between ticks, and laying text out is most of a frame's cost.
class PreparedTexts
{
public:
    explicit PreparedTexts(const QFont& font) : m_font(font) {}

    const QStaticText& text(const QString& plain) const
    {
        return m_texts.get(plain, [this](const QString& t) {
            QStaticText prepared(t);
            prepared.setTextFormat(Qt::PlainText);
            prepared.prepare(QTransform(), m_font);
            return prepared;
        });
    }
    const QFont& font() const { return m_font; }

private:
    QFont m_font;
    TextCache<QStaticText> m_texts;
};

} // namespace loomvane::chart
