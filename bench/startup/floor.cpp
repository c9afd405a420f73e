// The floor program: the floor window (floor_window.h) on its own, for the start-up, memory
// and CPU figures of Loomvane to be read against.
#include "floor_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    FloorWindow window;
    window.show();
    return application.exec();
}
