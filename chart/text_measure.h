#pragma once

#include "chart/prepared_texts.h"

#include <QFontMetricsF>

namespace loomvane::chart {

// Text widths in one font for the layout: from texts prepared for drawing when there are some
// (so each text is shaped once, for both), else measured from the metrics.
class TextMeasure
{
public:
    explicit TextMeasure(const QFontMetricsF& metrics) : m_metrics(metrics) {}
    TextMeasure(const QFontMetricsF& metrics, const PreparedTexts& prepared)
        : m_metrics(metrics), m_prepared(&prepared)
    {
    }

    double width(const QString& text) const
    {
        if (m_prepared)
            return m_prepared->width(text);
        return m_metrics.horizontalAdvance(text);
    }
    double height() const { return m_metrics.height(); }

private:
    QFontMetricsF m_metrics;
    const PreparedTexts* m_prepared = nullptr;
};

} // namespace loomvane::chart
