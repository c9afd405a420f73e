// Qt's words for a lost display and for a paint it cannot do, as Qt's messages are read.
#include "app/messages/qt_message_texts.h"

#include <QString>

namespace loomvane {

// Qt 6.4 and 6.8, libQt6XcbQpa: "The X11 connection broke (error %d). Did the X11 server die?"
// and "The X11 connection broke: %s (code %d)".
bool isXLossReport(QStringView message)
{
    return message.startsWith(QLatin1String("The X11 connection broke"));
}

// Qt 6.4 and 6.8, libQt6WaylandClient: "The Wayland connection broke. Did the Wayland
// compositor die?" and "The Wayland connection experienced a fatal error: %s"; 6.8 also says
// either "during blocking read event".
bool isWaylandLossReport(QStringView message)
{
    return message.startsWith(QLatin1String("The Wayland connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

// Qt 6.4 and 6.8: libQt6Gui's "QPainter::begin: Paint device returned engine == 0, type: %d"
// (and the painter's complaints that follow it), libQt6Widgets' "QWidget::paintEngine: Should
// no longer be called".
bool isPaintComplaint(QStringView message)
{
    return message.startsWith(QLatin1String("QPainter::")) ||
           message.startsWith(QLatin1String("QWidget::paintEngine"));
}

// Qt 6.4 and 6.8, libQt6XcbQpa: "failed to mmap segment from X server (%d: %s) for size %zu".
bool isSegmentMapFailure(QStringView message)
{
    return message.startsWith(QLatin1String("failed to mmap segment from X server"));
}

} // namespace loomvane
