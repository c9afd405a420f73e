#pragma once

#include "chart/t_chart.h"
#include "chart/t_chart_p.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <optional>

namespace loomvane::chart::testing {

// A paint device like an image of the chart's size at a pixel ratio that draws nothing and
// remembers the last image painted onto it: the chart's kept base, blitted whole.
class ImageRecorder : public QPaintDevice
{
public:
    ImageRecorder(const QSize& size, qreal ratio) : like_(size * ratio, QImage::Format_RGB32)
    {
        like_.setDevicePixelRatio(ratio);
    }
    ~ImageRecorder() override
    {
        if (paintingActive())
            qWarning("ImageRecorder: still painted on");
    }

    QPaintEngine* paintEngine() const override { return &engine_; }
    std::optional<qint64> lastImageKey() const { return engine_.lastKey; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return like_.width();
        case PdmHeight:
            return like_.height();
        case PdmWidthMM:
            return like_.widthMM();
        case PdmHeightMM:
            return like_.heightMM();
        case PdmNumColors:
            return like_.colorCount();
        case PdmDepth:
            return like_.depth();
        case PdmDpiX:
            return like_.logicalDpiX();
        case PdmDpiY:
            return like_.logicalDpiY();
        case PdmPhysicalDpiX:
            return like_.physicalDpiX();
        case PdmPhysicalDpiY:
            return like_.physicalDpiY();
        case PdmDevicePixelRatio:
            return int(like_.devicePixelRatio());
        case PdmDevicePixelRatioScaled:
            return int(like_.devicePixelRatio() * devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    struct Engine : QPaintEngine
    {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage& image, const QRectF&,
                       Qt::ImageConversionFlags) override
        {
            lastKey = image.cacheKey();
        }
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem&) override {}
        Type type() const override { return User; }

        std::optional<qint64> lastKey;
    };

    QImage like_;
    mutable Engine engine_;
};

// Which picture of its base the chart keeps for a paint at that pixel ratio: it changes exactly
// when the base is drawn again. Paints the chart as a render at that ratio would.
inline std::optional<qint64> keptBase(TChart& chart, qreal ratio)
{
    ImageRecorder recorder(chart.size(), ratio);
    chart.render(&recorder);
    return recorder.lastImageKey();
}

// How many texts the chart keeps measured.
inline qsizetype measuredTextCount(const TChart& chart)
{
    const auto& texts = TChartPrivate::get(chart).texts_;
    return texts ? texts->size() : 0;
}

} // namespace loomvane::chart::testing
