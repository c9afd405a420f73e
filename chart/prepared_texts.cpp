#include "chart/prepared_texts.h"

#include <QTextLayout>
#include <cmath>

namespace loomvane::chart {

namespace {

// Glyph places from a layout land on the same device pixels as a static text's only where
// the scale maps them without rounding: a whole number, without rotation or shear.
bool runsDrawAsStaticText(const QTransform& transform)
{
    const qreal scale = transform.m11();
    return transform.type() <= QTransform::TxScale && scale == transform.m22() && scale >= 1 &&
           scale == std::floor(scale);
}

} // namespace

const PreparedText& PreparedTexts::get(const QString& plain) const
{
    return texts_.get(plain, [this](const QString& t) {
        // Laid out as a plain-text static text lays out one line: leading included, no width
        // limit, its top left at the origin.
        QTextLayout layout(t, font_);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            line.setLeadingIncluded(true);
            line.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        PreparedText prepared;
        prepared.runs = layout.glyphRuns();
        prepared.width = layout.boundingRect().width();
        return prepared;
    });
}

void PreparedTexts::draw(QPainter& painter, const QPointF& at, const QString& plain) const
{
    const PreparedText& prepared = get(plain);
    if (runsDrawAsStaticText(painter.deviceTransform())) {
        for (const QGlyphRun& run : prepared.runs)
            painter.drawGlyphRun(at, run);
        return;
    }
    if (!prepared.staticText) {
        QStaticText text(plain);
        text.setTextFormat(Qt::PlainText);
        text.prepare(transform_, font_);
        prepared.staticText = std::move(text);
    }
    painter.drawStaticText(at, *prepared.staticText);
}

} // namespace loomvane::chart
