#pragma once

#include <QStringView>

namespace loomvane::soak {

// Whether a bar label reads "yyyy.mm.dd hh<sep>nn<sep>ss" with that separator and every field
// in its range. Cheap enough to run on every tick.
bool isWellFormedLabel(QStringView label, QStringView separator);

} // namespace loomvane::soak
