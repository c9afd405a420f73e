#pragma once

#include <cstdint>

namespace loomvane {

// An icon image compiled into the program: QImage::Format_ARGB32 pixels, row by row.
struct EmbeddedIcon
{
    int width;
    int height;
    const std::uint32_t* pixels;
};

// The 32 px image of the program's icon, made at build time from icons/loomvane-32.png.
extern const EmbeddedIcon firstProgramIcon;

} // namespace loomvane
