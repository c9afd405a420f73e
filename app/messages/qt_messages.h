#pragma once

// Qt's messages all through a run: held back during start-up, passed on afterwards without
// blocking, and read for a lost display, a screen Qt cannot paint on, and memory run out.

#include <QString>
#include <QtGlobal>
#include <atomic>

namespace loomvane {

class DisplayLoss;

// Qt's messages for one run of the program, from before Qt starts until after it has gone.
// Until the window system is up, Qt's complaints are held back and a fatal one (no display, no
// platform plugin) ends the program with one clear line and exit code 1 instead of an abort
// and a core dump. Afterwards Qt's messages go out as usual, never through Qt's own writer,
// which blocks on a full pipe.
// At any moment, Qt's report that the display connection broke hands over to the DisplayLoss.
// On a screen of fewer than 15 bits of colour, where Qt cannot paint, its painter's complaints
// on every paint become one line, once. Out of memory, where Qt cannot get the window's image,
// or cannot start, they end the program with exit code 1 and one line that says so.
class QtMessages
{
public:
    explicit QtMessages(DisplayLoss& loss);
    // The handler that was there before comes back, if catchMessages() was called.
    ~QtMessages();
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;

    // Qt's message handler is ours from now on, the run's found through currentQtMessages().
    void catchMessages();
    // Start-up is over (the main window is made, or start-up failed): Qt's messages go out. The
    // handler stays: a lost display must still be seen.
    void stopHolding() { holding_ = false; }
    // Once Qt is up: what its screen can show.
    void lookAtScreen();

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    void handleHere(QtMsgType type, const QMessageLogContext& context, const QString& message);
    void passOn(QtMsgType type, const QMessageLogContext& context, const QString& message);

    DisplayLoss& loss_;
    QtMessageHandler previous_ = nullptr;
    bool caught_ = false;
    std::atomic<bool> holding_ = true;
    bool lowColor_ = false;
    bool lowColorTold_ = false;
    bool memoryShortTold_ = false;
    QString firstComplaint_;
};

} // namespace loomvane
