#pragma once

#include "x_session.h"

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace e2e {

// Where a top-level window is, as the X server and the window manager report it.
struct WindowGeometry
{
    QRect client;   // the client area on the screen
    QMargins frame; // the window manager's frame around it (_NET_FRAME_EXTENTS)

    QRect outer() const { return client.marginsAdded(frame); }
};

// A top-level window on a session's display, driven and read through the X tools, the way a
// person (and the window manager) would.
class XWindow
{
public:
    // Waits for a mapped window with exactly this title that belongs to the process.
    static std::optional<XWindow> waitFor(const XSession& session, const QString& title, qint64 pid,
                                          std::chrono::milliseconds timeout);

    QString id() const { return id_; }

    QString title() const;
    std::optional<WindowGeometry> geometry() const;
    // The geometry once its outer rectangle is the expected one, or as it is after 5 s: a
    // window may settle its size once the window manager's frame is known.
    std::optional<WindowGeometry> settledGeometry(const QRect& outer) const;
    // The _NET_WM_ALLOWED_ACTIONS the window manager grants, e.g. "_NET_WM_ACTION_CLOSE".
    QStringList allowedActions() const;
    // Sizes of the images in the window's _NET_WM_ICON.
    QList<QSize> iconSizes() const;
    // A text property such as WM_NAME or _NET_WM_ICON_NAME; nullopt when it is not set.
    std::optional<QString> textProperty(const QString& name) const;
    // The window its WM_CLIENT_LEADER names: the hidden window that groups the program's
    // windows.
    std::optional<XWindow> clientLeader() const;

    bool isActive() const;
    bool waitUntilActive(std::chrono::milliseconds timeout) const;

    // A left click at a point of the client area.
    bool click(QPoint clientPoint) const;
    // Keys typed on the real keyboard (XTEST), so they go where the focus is, the window
    // manager's bindings included; e.g. "space", "alt+F4".
    bool typeKey(const QString& keys) const;
    // Sizes the client area, as a person dragging the frame would.
    bool resize(QSize clientSize) const;
    // The window manager's close request (_NET_CLOSE_WINDOW, which openbox turns into
    // WM_DELETE_WINDOW), as its close box sends.
    bool requestClose() const;

    // The client area as it is on the screen now.
    std::optional<QImage> screenshot() const;

private:
    XWindow(const XSession& session, QString id) : session_(&session), id_(std::move(id)) {}

    ToolResult xprop(const QString& property) const;

    const XSession* session_;
    QString id_;
};

} // namespace e2e
