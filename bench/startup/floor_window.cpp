#include "floor_window.h"

#include <QLabel>
#include <QPushButton>

FloorWindow::FloorWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Floor"));
    // Loomvane's place and size. Without a window manager (how bench.sh measures) there is no
    // frame, and Loomvane's client area is its whole outer size too.
    move(192, 168);
    resize(522, 362);
    label_ = new QLabel(QStringLiteral("by loomvane@example.org"), this);
    label_->move(8, 296);
    auto* start = new QPushButton(QStringLiteral("Start"), this);
    start->setGeometry(352, 296, 75, 25);
    auto* stop = new QPushButton(QStringLiteral("Stop"), this);
    stop->setGeometry(432, 296, 75, 25);
    // Start and Stop switch the feed as Loomvane's do.
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &FloorWindow::tick);
    connect(start, &QPushButton::clicked, &timer_, qOverload<>(&QTimer::start));
    connect(stop, &QPushButton::clicked, &timer_, &QTimer::stop);
}

void FloorWindow::tick()
{
    label_->setText(clock_().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")));
}
