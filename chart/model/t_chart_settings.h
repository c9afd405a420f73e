#pragma once

#include <QColor>
#include <QObject>

namespace loomvane {

// Small setting groups of a chart, reachable by property paths such as "Legend.Visible".
// This chart draws flat, without legend or title, whatever they say; they are kept so a layout
// can state them. Settings that would change nothing even then are declared only (see
// framework/layout/layout_reader.h): read and kept, not modelled.

// A part of the chart a layout can show or hide. Announces a change of Visible through
// changed().
class ChartPartVisibility : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible NOTIFY changed)
public:
    explicit ChartPartVisibility(QObject* parent = nullptr);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
signals:
    void changed();

private:
    bool visible_ = false;
};

// The legend's settings.
class TChartLegend : public ChartPartVisibility
{
    Q_OBJECT
public:
    using ChartPartVisibility::ChartPartVisibility;
};

// The title's settings: whether it shows, and its lines of text (declared).
class TChartTitle : public ChartPartVisibility
{
    Q_OBJECT
    Q_CLASSINFO("LayoutDeclared", "Text")
public:
    using ChartPartVisibility::ChartPartVisibility;
};

// How a three-dimensional chart would be projected; declared only, as this chart draws flat.
class TView3DOptions : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("LayoutDeclared", "Orthogonal")
public:
    using QObject::QObject;
};

// A fill colour (the chart's back wall). Announces a change through changed().
class TChartBrush : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ color WRITE setColor NOTIFY changed)
public:
    explicit TChartBrush(const QColor& color = Qt::black, QObject* parent = nullptr);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
signals:
    void changed();

private:
    QColor color_;
};

} // namespace loomvane
