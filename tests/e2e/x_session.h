#pragma once

#include "child_process.h"
#include "x_server_files.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace e2e {

// A private X desktop for one test: Xvfb on a display number it picks itself, a session bus,
// and openbox, so windows get real frames and close requests go through a window manager. Torn down
// by the destructor, whatever happened in between.
class XSession
{
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    static bool serverInstalled();

    // Bits of colour per pixel of the screen, before start(): 24 unless set; 8 gives an 8-bit
    // PseudoColor screen.
    void setDepth(int depth) { depth_ = depth; }
    // Whether the server also takes connections over TCP, on 127.0.0.1, before start().
    void setListenTcp(bool tcp) { tcp_ = tcp; }
    // Brings the server and the window manager up; returns an error text, empty on success.
    QString start();

    QString display() const { return display_; }
    // A scratch folder that lives as long as the session.
    QString scratchPath(const QString& name) const { return dir_.filePath(name); }
    // A clean environment for clients of this display: nothing of the caller's desktop.
    QProcessEnvironment clientEnvironment() const;

    // Sets the desktop's dots per inch (Xft.dpi in the resource database) for programs that
    // start from now on; returns an error text, empty on success.
    QString setDesktopDpi(int dpi) const;

    // Takes the display away as a crash or a shut-down does: the signal to the X server, then
    // waits for it to end. Returns whether it ended.
    bool killServer(int signal);

    // Whether the process has made a window on this display yet, mapped or not.
    bool hasWindowOf(qint64 pid) const;

    // Runs an X tool against this display.
    ToolResult tool(const QString& program, const QStringList& arguments,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // The logs of the server and the window manager, for failure reports.
    QString logs() const;

private:
    QString startServer();
    QString startBus();
    QString startWindowManager();
    QString settleKeyboard();

    QTemporaryDir dir_;
    QProcess server_;
    QProcess bus_;
    QProcess windowManager_;
    XServerFiles serverFiles_;
    int depth_ = 24;
    bool tcp_ = false;
    QString display_;
    QString busAddress_;
};

} // namespace e2e
