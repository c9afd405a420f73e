// The floor: the least a Qt Widgets window of Loomvane's size with two buttons and a label
// costs to start and to keep, for the start-up and memory figures to be read against.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    // Loomvane's place and size. Without a window manager (how bench.sh measures) there is no
    // frame, and Loomvane's client area is its whole outer size too.
    window.move(192, 168);
    window.resize(522, 362);
    auto* label = new QLabel(QStringLiteral("by loomvane@example.org"), &window);
    label->move(8, 296);
    auto* start = new QPushButton(QStringLiteral("Start"), &window);
    start->setGeometry(352, 296, 75, 25);
    auto* stop = new QPushButton(QStringLiteral("Stop"), &window);
    stop->setGeometry(432, 296, 75, 25);
    window.show();
    return application.exec();
}
