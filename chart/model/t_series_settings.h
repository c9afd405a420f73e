#pragma once

#include <QObject>
#include <QString>

namespace loomvane {

// Small setting groups of a bar series, reachable by property paths such as "Marks.Visible".
// Each that models a setting announces any change of it through changed(); the ones that
// would change nothing drawn are declared only (see framework/layout/layout_reader.h).

// The fill of a value mark's callout; declared only, as this chart draws no marks.
class TCalloutBrush : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("LayoutDeclared", "Color")
public:
    using QObject::QObject;
};

// The line from a value mark to its bar.
class TMarksCallout : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TCalloutBrush* Brush READ brush CONSTANT)
public:
    explicit TMarksCallout(QObject* parent = nullptr);
    TCalloutBrush* brush() const { return brush_; }

private:
    TCalloutBrush* brush_;
};

// Value marks over the bars. Kept as settings; this chart draws no marks.
class TSeriesMarks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible NOTIFY changed)
    Q_PROPERTY(TMarksCallout* Callout READ callout CONSTANT)
public:
    explicit TSeriesMarks(QObject* parent = nullptr);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    TMarksCallout* callout() const { return callout_; }
signals:
    void changed();

private:
    bool visible_ = false;
    TMarksCallout* callout_;
};

// Gradient fill of the bars; its Direction is declared only, as bars are plain rectangles.
class TSeriesGradient : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("LayoutDeclared", "Direction")
public:
    using QObject::QObject;
};

// One of a series' value lists (its X or Y values): its name and the order it keeps.
class TChartValueList : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(TChartListOrder Order READ order WRITE setOrder NOTIFY changed)
public:
    enum TChartListOrder { loNone, loAscending, loDescending };
    Q_ENUM(TChartListOrder)

    TChartValueList(const QString& name, TChartListOrder order, QObject* parent = nullptr);
    QString name() const { return name_; }
    void setName(const QString& name);
    TChartListOrder order() const { return order_; }
    void setOrder(TChartListOrder order);
signals:
    void changed();

private:
    QString name_;
    TChartListOrder order_;
};

} // namespace loomvane
