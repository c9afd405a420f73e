#pragma once

// Before Qt reads it: a scale factor that would make nonsense of every size is dropped.

namespace loomvane {

// Qt takes any number in QT_SCALE_FACTOR, and zero, a negative or a non-finite one turns every
// size it reports into nonsense (a window of 3 by 3 pixels, INT_MIN frames); one so small that
// the window comes out under a pixel, or so large that it passes what an X window can be,
// shows no window at all or a cut one. Such a value is dropped, with one line on standard
// error, before Qt reads it; a sane one is left to Qt.
void dropNonsenseScaleFactor();

} // namespace loomvane
