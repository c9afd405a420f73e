#pragma once

// Qt's words for a lost display and for a paint it cannot do, as Qt's messages are read.

#include <QStringView>

namespace loomvane {

// Qt's own warnings, matched by their words: Qt offers no other way to learn that its display
// connection broke (its plugins print and then end the process) or that it cannot paint.
// Read from Qt 6.4 (Debian 12) and Qt 6.8 (Debian 13); qt_message_texts_test checks that the
// installed Qt still prints them.

// "The X11 connection broke ...", from the xcb plugin.
bool isXLossReport(QStringView message);
// "The Wayland connection broke ..." or "... experienced a fatal error ...", from the Wayland
// plugin.
bool isWaylandLossReport(QStringView message);
// The painter's complaints on a screen it cannot paint on (8 bits of colour or fewer), or on
// a window whose image could not be had.
bool isPaintComplaint(QStringView message);
// "failed to mmap segment from X server ...", from the xcb plugin's backing store.
bool isSegmentMapFailure(QStringView message);

} // namespace loomvane
