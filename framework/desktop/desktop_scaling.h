#pragma once

namespace loomvane {

// Forms scale themselves by the desktop's dots per inch (TForm's Scaled rule, in device
// pixels). Qt would scale the whole window by the same setting a second time, so before the
// Qt application exists this turns Qt's own dots-per-inch scaling off, unless the user has
// chosen Qt's scaling through its environment (QT_SCALE_FACTOR and the like). A compositor's
// output scale (Wayland) is not affected and stays Qt's.
void leaveDesktopScalingToForms();

// Whether the user has set one of Qt's high-DPI scaling variables.
bool userChoseQtScaling();

} // namespace loomvane
