#pragma once

#include "chart/text/prepared_texts.h"

#include <QFontMetricsF>

namespace loomvane::chart {

// Text widths in one font for the layout: from texts prepared for drawing when there are some
// (so each text is shaped once, for both), else measured from the metrics.
class TextMeasure
{
public:
    explicit TextMeasure(const QFontMetricsF& metrics) : metrics_(metrics) {}
    TextMeasure(const QFontMetricsF& metrics, const PreparedTexts& prepared)
        : metrics_(metrics), prepared_(&prepared)
    {
    }

    double width(const QString& text) const
    {
        if (prepared_)
            return prepared_->width(text);
        return metrics_.horizontalAdvance(text);
    }
    double height() const { return metrics_.height(); }

private:
    QFontMetricsF metrics_;
    const PreparedTexts* prepared_ = nullptr;
};

} // namespace loomvane::chart
