#include "chart/t_chart.h"
#include "tests/support/main_window.h"

#include <QPainter>
#include <QWidget>
#include <new>
#include <utility>

namespace loomvane::faults {

using testing::MainWindow;
namespace {

// A control whose painting runs out of memory once, then paints again as usual.
class FailingPaint : public QWidget
{
public:
    using QWidget::QWidget;
    bool failNext = true;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter painter(this);
        if (std::exchange(failNext, false))
            throw std::bad_alloc();
        painter.fillRect(rect(), Qt::darkGreen);
    }
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// What throws while the window paints is shown like a handler's failure, and the window, the
// chart and the feed go on.
TEST_F(MainWindow, AFailingPaintIsShownAndTheWindowGoesOn)
{
    PaintCounter chartPaints;
    form->Chart1->installEventFilter(&chartPaints);
    start();
    ticks(3);
    auto* failing = new FailingPaint(form->clientArea());
    failing->setGeometry(130, 290, 40, 20);
    failing->show();

    QMessageBox* box = waitForBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Out of memory."));
    EXPECT_EQ(box->windowTitle(), app->title());

    ticks(2);
    const int before = chartPaints.paints;
    form->Chart1->update();
    failing->update();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return chartPaints.paints > before && failing->paints >= 2;
    })) << "the window still paints";
    EXPECT_EQ(xs(), heldAfter(5));
    dismiss(box);
    EXPECT_TRUE(noBoxFollows());
    form->Chart1->removeEventFilter(&chartPaints);
}

} // namespace
} // namespace loomvane::faults
