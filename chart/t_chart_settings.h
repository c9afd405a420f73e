#pragma once

#include <QObject>
#include <QStringList>

// Small setting groups of a chart, reachable by property paths such as "Legend.Visible".
// This chart draws flat, without legend or title, whatever they say; they are kept so a layout
// can state them. Each announces any change through changed().

// The legend's settings.
class TChartLegend : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible NOTIFY changed)
public:
    explicit TChartLegend(QObject* parent = nullptr);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
signals:
    void changed();

private:
    bool m_visible = false;
};

// The title's settings: its lines of text and whether it shows.
class TChartTitle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList Text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible NOTIFY changed)
public:
    explicit TChartTitle(QObject* parent = nullptr);
    QStringList text() const { return m_text; }
    void setText(const QStringList& text);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
signals:
    void changed();

private:
    QStringList m_text;
    bool m_visible = false;
};

// How a three-dimensional chart would be projected.
class TView3DOptions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Orthogonal READ isOrthogonal WRITE setOrthogonal NOTIFY changed)
public:
    explicit TView3DOptions(QObject* parent = nullptr);
    bool isOrthogonal() const { return m_orthogonal; }
    void setOrthogonal(bool orthogonal);
signals:
    void changed();

private:
    bool m_orthogonal = true;
};
