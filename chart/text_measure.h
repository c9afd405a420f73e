#pragma once

#include <QFontMetricsF>
#include <QHash>
#include <QString>

namespace loomvane::chart {

// Text widths in one font, remembered: the chart lays out the same labels frame after frame,
// and measuring means shaping the text again.
class TextMeasure
{
public:
    explicit TextMeasure(const QFontMetricsF& metrics) : m_metrics(metrics) {}

    double width(const QString& text) const
    {
        if (const auto it = m_widths.constFind(text); it != m_widths.constEnd())
            return *it;
        // Labels come and go with the bars; a bound keeps an endless feed from growing this.
        if (m_widths.size() >= MaxRemembered)
            m_widths.clear();
        const double measured = m_metrics.horizontalAdvance(text);
        m_widths.insert(text, measured);
        return measured;
    }
    double height() const { return m_metrics.height(); }

    static constexpr qsizetype MaxRemembered = 256;

private:
    QFontMetricsF m_metrics;
    mutable QHash<QString, double> m_widths;
};

} // namespace loomvane::chart
