#pragma once

#include "text_cache.h"

#include <QFontMetricsF>

namespace loomvane::chart {

// Text widths in one font, remembered: the chart lays out the same labels frame after frame,
// and measuring means shaping the text again.
class TextMeasure
{
public:
    explicit TextMeasure(const QFontMetricsF& metrics) : m_metrics(metrics) {}

    double width(const QString& text) const
    {
        return m_widths.get(text,
                            [this](const QString& t) { return m_metrics.horizontalAdvance(t); });
    }
    double height() const { return m_metrics.height(); }

private:
    QFontMetricsF m_metrics;
    TextCache<double> m_widths;
};

} // namespace loomvane::chart
