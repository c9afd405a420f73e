/*
 * Swaps in a handler that drops Qt's non-fatal messages but keeps the first warning or critical
 * text, to print as the reason if a fatal one follows.
 */
#include "no_display_guard.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace loomvane {
namespace {

QtMessageHandler previous = nullptr;
QString firstComplaint;

void holdingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (type != QtDebugMsg && type != QtInfoMsg && firstComplaint.isEmpty())
            firstComplaint = message;
        return;
    }
    // Qt's own first complaint says why (e.g. "could not connect to display").
    const QString reason = firstComplaint.isEmpty() ? message : firstComplaint;
    // simplified() folds line breaks, so the reason stays on one line.
    std::fprintf(stderr, "loomvane: cannot open a window: %s\n", qPrintable(reason.simplified()));
    std::fflush(stderr);
    (void)context;
    // Returning instead would let Qt abort after the fatal message.
    std::_Exit(1);
}

} // namespace

void holdQtMessagesUntilStarted()
{
    firstComplaint.clear();
    previous = qInstallMessageHandler(holdingHandler);
}

void releaseQtMessages()
{
    // A null here brings back Qt's default handler.
    qInstallMessageHandler(previous);
}

} // namespace loomvane
