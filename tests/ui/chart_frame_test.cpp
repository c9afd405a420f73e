#include "chart/geometry/chart_geometry.h"
#include "chart/model/chart_colors.h"
#include "chart/painting/chart_painter.h"
#include "chart/t_chart.h"
#include "tests/support/main_window.h"
#include "tests/support/row_name.h"

#include <QScrollArea>
#include <QScrollBar>

namespace loomvane {

using testing::MainWindow;
namespace {

struct ClientArea
{
    const char* name;
    QSize size;
};

void PrintTo(const ClientArea& area, std::ostream* out)
{
    *out << area.name;
}

// The chart's frame as the window shows it, read from the window's own picture.
class ChartFrameInWindow : public MainWindow, public ::testing::WithParamInterface<ClientArea>
{
};

// With or without scroll bars, every corner of the chart's frame is the frame's colour.
TEST_P(ChartFrameInWindow, CornersAreTheFramesColour)
{
    QScrollArea* area = form->scrollArea();
    ASSERT_NE(area, nullptr);
    const QSize client = GetParam().size;
    // The client area is the scroll area, scroll bars included.
    form->resize(form->size() - area->size() + client);
    QCoreApplication::processEvents();
    const bool bars = client.width() < 507 || client.height() < 321;
    ASSERT_EQ(area->horizontalScrollBar()->isVisible(), bars);
    ASSERT_EQ(area->verticalScrollBar()->isVisible(), bars);
    form->repaint();

    const QImage window = form->grab().toImage();
    const QColor frame = form->Chart1->currentColors().frame;
    const QPoint origin = form->Chart1->mapTo(form, QPoint(0, 0));
    const QSize size = form->Chart1->size();
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
          QPoint(size.width() - 1, size.height() - 1)}) {
        const QPoint at = origin + corner;
        if (!QRect(QPoint(0, 0), area->viewport()->size())
                 .contains(area->viewport()->mapFrom(form, at)))
            continue; // scrolled out of sight
        EXPECT_EQ(window.pixelColor(at), frame) << corner.x() << "," << corner.y();
    }
}

INSTANTIATE_TEST_SUITE_P(ClientAreas, ChartFrameInWindow,
                         ::testing::Values(ClientArea{"no_scroll_bars", QSize(560, 360)},
                                           ClientArea{"both_scroll_bars", QSize(450, 250)}),
                         test::rowName<ClientArea>);

} // namespace
} // namespace loomvane
