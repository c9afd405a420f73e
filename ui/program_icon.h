#pragma once

#include <QIcon>
#include <span>

namespace loomvane {

class TApplication;

// The sizes the program's icon has, in pixels, smallest first.
std::span<const int> programIconSizes();

// The program's icon with one image for each size the window system and the icon theme use
// (16 to 256 px), each decoded when asked for.
QIcon programIcon();

// Gives the application its icon without slowing the start: the 32 px image now, the others
// once the first window has painted.
void setProgramIcon(TApplication& app);

} // namespace loomvane
