#pragma once

#include <QDateTime>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

// The floor: the least a Qt Widgets window of Loomvane's size with two buttons and a label
// costs, with the same 1 Hz feed minus the chart: each tick writes the time into the label.
class FloorWindow : public QWidget
{
public:
    explicit FloorWindow(QWidget* parent = nullptr);

    // One tick of the feed: the label shows the date and time of the bar it would add.
    void tick();
    // Where the ticks read the time (the system's clock unless told otherwise).
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    QLabel* label() const { return label_; }

private:
    QLabel* label_;
    QTimer timer_;
    std::function<QDateTime()> clock_ = [] { return QDateTime::currentDateTime(); };
};
