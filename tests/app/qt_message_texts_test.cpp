// The Qt warnings the program tells a lost display and a screen Qt cannot paint on by are
// still printed, word for word, by the Qt installed here, and the matchers know each of them.
#include "app/messages/qt_message_texts.h"
#include "tests/support/row_name.h"

#include <QFile>
#include <QLibraryInfo>
#include <QString>
#include <QtGlobal>
#include <cstring>
#include <gtest/gtest.h>

namespace loomvane {
namespace {

enum class Kind { XLoss, WaylandLoss, PaintComplaint, Other };

struct QtText
{
    const char* name;
    const char* library; // where Qt keeps the format string
    const char* format;
    const char* printed; // as Qt prints it
    Kind kind;
    int sinceMinor; // the first Qt 6 minor version that prints it
};

void PrintTo(const QtText& row, std::ostream* out)
{
    *out << row.name;
}

class QtMessageTexts : public ::testing::TestWithParam<QtText>
{
};

TEST_P(QtMessageTexts, QtStillPrintsItAndOnlyItsMatcherKnowsIt)
{
    const QtText& row = GetParam();
    if (QT_VERSION_MINOR < row.sinceMinor)
        GTEST_SKIP() << "printed from Qt 6." << row.sinceMinor << " on";
    QFile library(QLibraryInfo::path(QLibraryInfo::LibrariesPath) + u'/' +
                  QLatin1String(row.library));
    ASSERT_TRUE(library.open(QIODevice::ReadOnly)) << library.fileName().toStdString();
    // With its terminating zero: the whole text, not the start of a longer one.
    EXPECT_TRUE(
        library.readAll().contains(QByteArray(row.format, qsizetype(std::strlen(row.format) + 1))))
        << "Qt " << qVersion() << " no longer prints \"" << row.format << "\"";

    const QString printed = QString::fromLatin1(row.printed);
    EXPECT_EQ(isXLossReport(printed), row.kind == Kind::XLoss);
    EXPECT_EQ(isWaylandLossReport(printed), row.kind == Kind::WaylandLoss);
    EXPECT_EQ(isPaintComplaint(printed), row.kind == Kind::PaintComplaint);
}

INSTANTIATE_TEST_SUITE_P(
    Qt6, QtMessageTexts,
    ::testing::Values(
        QtText{"XConnectionError", "libQt6XcbQpa.so.6",
               "The X11 connection broke (error %d). Did the X11 server die?",
               "The X11 connection broke (error 1). Did the X11 server die?", Kind::XLoss, 4},
        QtText{"XConnectionErrorNamed", "libQt6XcbQpa.so.6",
               "The X11 connection broke: %s (code %d)",
               "The X11 connection broke: I/O error (code 1)", Kind::XLoss, 4},
        QtText{"WaylandBroke", "libQt6WaylandClient.so.6",
               "The Wayland connection broke. Did the Wayland compositor die?",
               "The Wayland connection broke. Did the Wayland compositor die?", Kind::WaylandLoss,
               4},
        QtText{"WaylandFatalError", "libQt6WaylandClient.so.6",
               "The Wayland connection experienced a fatal error: %s",
               "The Wayland connection experienced a fatal error: Protocol error",
               Kind::WaylandLoss, 4},
        QtText{"WaylandBrokeInBlockingRead", "libQt6WaylandClient.so.6",
               "The Wayland connection broke during blocking read event. Did the Wayland "
               "compositor die?",
               "The Wayland connection broke during blocking read event. Did the Wayland "
               "compositor die?",
               Kind::WaylandLoss, 8},
        QtText{"WaylandFatalErrorInBlockingRead", "libQt6WaylandClient.so.6",
               "The Wayland connection experienced a fatal error during blocking read event: %s",
               "The Wayland connection experienced a fatal error during blocking read event: "
               "Broken pipe",
               Kind::WaylandLoss, 8},
        QtText{"PainterWithoutEngine", "libQt6Gui.so.6",
               "QPainter::begin: Paint device returned engine == 0, type: %d",
               "QPainter::begin: Paint device returned engine == 0, type: 1", Kind::PaintComplaint,
               4},
        QtText{"WidgetPaintEngine", "libQt6Widgets.so.6",
               "QWidget::paintEngine: Should no longer be called",
               "QWidget::paintEngine: Should no longer be called", Kind::PaintComplaint, 4},
        // An error on a connection that still works is neither.
        QtText{"XRequestError", "libQt6XcbQpa.so.6", "QXcbConnection: XCB error",
               "QXcbConnection: XCB error: 3 (BadWindow), sequence: 20, resource id: 0",
               Kind::Other, 4}),
    test::rowName<QtText>);

} // namespace
} // namespace loomvane
