// The main window at the desktop's dots per inch (QT_FONT_DPI, set per CTest run), used from the
// keyboard and the wheel: the focused button is always wholly in view, the wheel scrolls the
// content both ways, and at the end of both scroll bars both buttons show.
#include "chart/t_chart.h"
#include "tests/support/main_window.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>

namespace loomvane {
namespace {

using testing::MainWindow;

std::string describe(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

class KeyboardMainWindow : public MainWindow
{
protected:
    QScrollArea& area() const { return *form->scrollArea(); }
    QWidget* viewport() const { return area().viewport(); }
    QPoint view() const
    {
        return {area().horizontalScrollBar()->value(), area().verticalScrollBar()->value()};
    }
    QRect placeInView(const QWidget* w) const
    {
        return {w->mapTo(viewport(), QPoint()), w->size()};
    }
    bool inView(const QWidget* w) const { return viewport()->rect().contains(placeInView(w)); }

    // Waits for the button to have the focus, wholly in view.
    ::testing::AssertionResult focusedInView(const QWidget* button) const
    {
        if (QTest::qWaitFor([&] { return button->hasFocus() && inView(button); }))
            return ::testing::AssertionSuccess();
        const QWidget* focused = QApplication::focusWidget();
        return ::testing::AssertionFailure()
               << button->objectName().toStdString() << " at " << describe(placeInView(button))
               << " in a view of " << viewport()->width() << "x" << viewport()->height()
               << "; the focus is on "
               << (focused ? focused->objectName().toStdString() : std::string("nothing"));
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form->windowHandle(), k, modifiers);
    }

    // A wheel turn over the chart's middle, as the platform delivers it.
    void wheelOverChart(QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint at = form->Chart1->rect().center();
        QWheelEvent wheel(at, form->Chart1->mapToGlobal(at), QPoint(), angle, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::instance()->notify(form->Chart1, &wheel);
    }

    // Whether the scaled content is larger than the view, once the bars are laid out.
    bool scrolls() const
    {
        QCoreApplication::processEvents();
        return area().horizontalScrollBar()->maximum() > 0 ||
               area().verticalScrollBar()->maximum() > 0;
    }
};

TEST_F(KeyboardMainWindow, FocusedButtonIsInViewAfterOpeningAndEveryTab)
{
    ASSERT_TRUE(focusedInView(form->Button1));
    // Only the two buttons are tab stops, both ways round.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const QWidget* focused;
    } steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, form->Button2},
        {Qt::Key_Tab, Qt::NoModifier, form->Button1},
        {Qt::Key_Tab, Qt::NoModifier, form->Button2},
        {Qt::Key_Backtab, Qt::ShiftModifier, form->Button1},
        {Qt::Key_Backtab, Qt::ShiftModifier, form->Button2},
    };
    for (const auto& step : steps) {
        key(step.key, step.modifiers);
        EXPECT_TRUE(focusedInView(step.focused))
            << "after " << QKeySequence(step.key).toString().toStdString();
    }
}

TEST_F(KeyboardMainWindow, WheelOverTheChartScrollsDownAndWithShiftOrSidewaysAcross)
{
    if (!scrolls())
        GTEST_SKIP() << "the content fits the window at this dpi";
    QScrollBar& across = *area().horizontalScrollBar();
    QScrollBar& down = *area().verticalScrollBar();
    across.setValue(0);
    down.setValue(0);
    wheelOverChart({0, -120});
    EXPECT_GT(down.value(), 0);
    EXPECT_EQ(across.value(), 0);
    down.setValue(0);
    wheelOverChart({0, -120}, Qt::ShiftModifier);
    EXPECT_GT(across.value(), 0);
    EXPECT_EQ(down.value(), 0);
    across.setValue(0);
    wheelOverChart({-120, 0});
    EXPECT_GT(across.value(), 0);
    EXPECT_EQ(down.value(), 0);
}

TEST_F(KeyboardMainWindow, AtTheEndOfBothScrollBarsBothButtonsShow)
{
    ASSERT_TRUE(focusedInView(form->Button1));
    QScrollBar& across = *area().horizontalScrollBar();
    QScrollBar& down = *area().verticalScrollBar();
    across.setValue(across.maximum());
    down.setValue(down.maximum());
    EXPECT_TRUE(inView(form->Button1)) << describe(placeInView(form->Button1));
    EXPECT_TRUE(inView(form->Button2)) << describe(placeInView(form->Button2));
}

} // namespace
} // namespace loomvane
