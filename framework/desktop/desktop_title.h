#pragma once

#include <QString>

class QWidget;

namespace loomvane {

// Puts the application title where the desktop looks for an application's name: on X11 the
// name of the client leader window (the hidden window that groups the program's windows) and
// the main window's icon name; the main window's caption is left alone. Elsewhere the icon
// name only.
void showTitleOnDesktop(QWidget& mainWindow, const QString& title);

} // namespace loomvane
