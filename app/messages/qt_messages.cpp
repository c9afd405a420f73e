// Qt's messages all through a run, from our handler: held, passed on, or read for an ending.
#include "app/messages/qt_messages.h"

#include "app/current_run.h"
#include "app/display_loss/display_loss.h"
#include "app/display_loss/x_server_watch.h"
#include "app/messages/qt_message_texts.h"
#include "app/out_of_memory/memory_shortage.h"
#include "app/output/last_line.h"
#include "app/output/lines.h"
#include "app/output/standard_error.h"
#include "app/output/standard_error_relay.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <utility>

namespace loomvane {
namespace {

void writeLine(const QString& text)
{
    writeStandardError(textLine(text));
}

// Where Qt's messages go when nothing else takes them: Qt's default handler writes with a
// blocking fprintf, which a full pipe would hold for ever.
void writeWithoutBlocking(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    relayPendingStandardError(); // what libraries wrote before it goes first
    writeLine(qFormatLogMessage(type, context, message));
}

// Qt hands back its own default handler for "none installed", and takes null for it.
QtMessageHandler qtsDefaultHandler()
{
    const QtMessageHandler current = qInstallMessageHandler(nullptr);
    const QtMessageHandler qts = qInstallMessageHandler(current);
    return qts;
}

} // namespace

QtMessages::QtMessages(DisplayLoss& loss) : loss_(loss) {}

void QtMessages::catchMessages()
{
    caught_ = true;
    const QtMessageHandler qts = qtsDefaultHandler();
    previous_ = qInstallMessageHandler(handle);
    // A handler of the caller's own (a test's) still hears what it heard before; Qt's never
    // does, all through the run and after it.
    if (previous_ == qts)
        previous_ = nullptr;
}

QtMessages::~QtMessages()
{
    // What Qt says after the run, in its own teardown, still cannot block the end.
    if (caught_)
        qInstallMessageHandler(previous_ ? previous_ : writeWithoutBlocking);
}

void QtMessages::lookAtScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    lowColor_ = screen && screen->depth() < 15;
}

void QtMessages::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (QtMessages* messages = currentQtMessages())
        messages->handleHere(type, context, message);
}

void QtMessages::passOn(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    (previous_ ? previous_ : writeWithoutBlocking)(type, context, message);
}

void QtMessages::handleHere(QtMsgType type, const QMessageLogContext& context,
                            const QString& message)
{
    if (isXLossReport(message))
        return loss_.endForLostX();
    if (isWaylandLossReport(message))
        return loss_.endForLostWayland();
    // Requests on a broken connection make Qt complain before it notices the loss itself, or
    // give up starting with a reason of its own; a fatal one waits for a server going away.
    if (!loss_.happened() && xDisplayLost(holding_ && type == QtFatalMsg ? 1000 : 0))
        return loss_.endForLostX();
    if (loss_.happened())
        return; // the clean-up after a lost display talks to a dead connection; say nothing
    if (lowColor_ && isPaintComplaint(message)) {
        // Qt cannot paint on a screen of so few colours, and says so many times a second.
        if (!std::exchange(lowColorTold_, true))
            writeLine(QCoreApplication::translate(
                "QtMessages", "loomvane: this screen has too few colours to paint on (8-bit or "
                              "less); the window stays blank"));
        return;
    }
    if ((isPaintComplaint(message) || isSegmentMapFailure(message)) && memoryShort()) {
        // The window's image cannot be had: nothing would ever be painted again.
        if (!std::exchange(memoryShortTold_, true)) {
            writeStandardError(memoryShortLine());
            QCoreApplication::exit(1);
        }
        return;
    }
    if (!holding_) {
        passOn(type, context, message);
        return;
    }
    if (type != QtFatalMsg) {
        if (type != QtDebugMsg && type != QtInfoMsg && firstComplaint_.isEmpty())
            firstComplaint_ = message;
        return;
    }
    // A plugin that cannot be loaded, a connection that cannot be made: for want of memory.
    if (memoryShort())
        endWithLine(memoryShortLine());
    // Qt's own first complaint says why (e.g. "could not connect to display").
    const QString reason = firstComplaint_.isEmpty() ? message : firstComplaint_;
    endWithLine(
        textLine(QCoreApplication::translate("QtMessages", "loomvane: cannot open a window: %1")
                     .arg(reason.simplified())));
}

} // namespace loomvane
