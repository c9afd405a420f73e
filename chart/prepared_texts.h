#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

namespace loomvane::chart {

// Texts laid out once in one font and drawn again frame after frame: the axis numbers and bar
// labels barely change between ticks, and laying text out is most of a frame's cost.
class PreparedTexts
{
public:
    explicit PreparedTexts(const QFont& font) : m_font(font) {}

    const QStaticText& text(const QString& plain) const
    {
        if (const auto it = m_texts.constFind(plain); it != m_texts.constEnd())
            return *it;
        // Labels come and go with the bars; a bound keeps an endless feed from growing this.
        if (m_texts.size() >= MaxRemembered)
            m_texts.clear();
        QStaticText prepared(plain);
        prepared.setTextFormat(Qt::PlainText);
        prepared.prepare(QTransform(), m_font);
        return *m_texts.insert(plain, prepared);
    }
    const QFont& font() const { return m_font; }

    static constexpr qsizetype MaxRemembered = 256;

private:
    QFont m_font;
    mutable QHash<QString, QStaticText> m_texts;
};

} // namespace loomvane::chart
