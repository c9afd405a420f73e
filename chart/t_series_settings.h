#pragma once

#include <QColor>
#include <QObject>
#include <QString>

// Small setting groups of a bar series, reachable by property paths such as
// "Marks.Callout.Brush.Color". Each announces any change of its own through changed().

// A fill colour.
class TChartBrush : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ color WRITE setColor NOTIFY changed)
public:
    explicit TChartBrush(const QColor& color = Qt::black, QObject* parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
signals:
    void changed();

private:
    QColor m_color;
};

// The line from a value mark to its bar.
class TMarksCallout : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TChartBrush* Brush READ brush CONSTANT)
public:
    explicit TMarksCallout(QObject* parent = nullptr);
    TChartBrush* brush() const { return m_brush; }
signals:
    void changed();

private:
    TChartBrush* m_brush;
};

// Value marks over the bars. Kept as settings; this chart draws no marks.
class TSeriesMarks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible NOTIFY changed)
    Q_PROPERTY(TMarksCallout* Callout READ callout CONSTANT)
public:
    explicit TSeriesMarks(QObject* parent = nullptr);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    TMarksCallout* callout() const { return m_callout; }
signals:
    void changed();

private:
    bool m_visible = false;
    TMarksCallout* m_callout;
};

// Gradient fill of the bars. Kept as a setting; bars are drawn as plain rectangles.
class TSeriesGradient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TGradientDirection Direction READ direction WRITE setDirection NOTIFY changed)
public:
    enum TGradientDirection {
        gdTopBottom,
        gdBottomTop,
        gdLeftRight,
        gdRightLeft,
        gdFromCenter,
        gdFromTopLeft,
        gdFromBottomLeft,
    };
    Q_ENUM(TGradientDirection)

    explicit TSeriesGradient(QObject* parent = nullptr);
    TGradientDirection direction() const { return m_direction; }
    void setDirection(TGradientDirection direction);
signals:
    void changed();

private:
    TGradientDirection m_direction = gdTopBottom;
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
    QString name() const { return m_name; }
    void setName(const QString& name);
    TChartListOrder order() const { return m_order; }
    void setOrder(TChartListOrder order);
signals:
    void changed();

private:
    QString m_name;
    TChartListOrder m_order;
};
