#pragma once

class QString;

namespace loomvane::chart {

// The widths and line height of texts in one font, as the layout asks for them. Whoever lays
// the chart out brings one: the chart its texts measured once while in use, a test a font's
// plain metrics or made-up sizes.
class TextMetrics
{
public:
    virtual double width(const QString& text) const = 0;
    virtual double height() const = 0;

protected:
    ~TextMetrics() = default;
};

} // namespace loomvane::chart
