#pragma once

#include <QObject>

namespace loomvane {

// Small setting groups of a chart, reachable by property paths such as "Legend.Visible".
// This chart draws flat, without legend or title, whatever they say; they are kept so a layout
// can state them. Settings that would change nothing even then are declared only (see
// framework/layout/layout_reader.h): read and kept, not modelled.

// The legend's settings. Announces any change through changed().
class TChartLegend : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible NOTIFY changed)
public:
    explicit TChartLegend(QObject* parent = nullptr);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
signals:
    void changed();

private:
    bool visible_ = false;
};

// The title's settings: whether it shows, and its lines of text (declared). Announces a change
// of Visible through changed().
class TChartTitle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible NOTIFY changed)
    Q_CLASSINFO("LayoutDeclared", "Text")
public:
    explicit TChartTitle(QObject* parent = nullptr);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
signals:
    void changed();

private:
    bool visible_ = false;
};

// How a three-dimensional chart would be projected; declared only, as this chart draws flat.
class TView3DOptions : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("LayoutDeclared", "Orthogonal")
public:
    using QObject::QObject;
};

} // namespace loomvane
