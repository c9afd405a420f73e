/*
 * Exercises the real main window at 96 dpi, where the layout's numbers are device pixels: where
 * the controls stand, the settings they start with, what assistive technology is told, how focus
 * and keys act, and when scroll bars appear. Each test gets a new form from the fixture's SetUp,
 * already shown and active, and TearDown destroys it, so a timer started in one test does not run
 * on into the next. Synthetic clicks and keys are delivered at once and their effects read
 * straight after; layout changes and accessible actions are given the event loop first.
 */
#include "chart/t_chart.h"
#include "tests/support/main_window.h"
#include "tests/support/row_name.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

using namespace loomvane;

namespace loomvane {
namespace {

using testing::MainWindow;

// One control and its place in the layout. The name is used twice, as the object name to search
// for and as the test's name, so it must be unique and hold only letters, digits and underscores.
struct PlaceCase
{
    const char* name;
    QRect expected;
};

class ComponentPlace : public MainWindow, public ::testing::WithParamInterface<PlaceCase>
{
};

TEST_P(ComponentPlace, IsWhereTheLayoutPutsIt)
{
    const PlaceCase& c = GetParam();
    // The search goes through all descendants, which it must: the controls sit inside the scroll
    // area, not directly under the form.
    auto* widget = form->findChild<QWidget*>(QString::fromLatin1(c.name));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->pos(), c.expected.topLeft());
    // A width of 0 means the size is not fixed: Label1's row compares only (8, 296), while
    // Chart1's also compares 497x273.
    if (c.expected.width() > 0) {
        EXPECT_EQ(widget->size(), c.expected.size());
    }
}

// The label sizes itself to its text, so only its place is fixed.
INSTANTIATE_TEST_SUITE_P(Layout, ComponentPlace,
                         ::testing::Values(PlaceCase{"Chart1", QRect(8, 8, 497, 273)},
                                           PlaceCase{"Label1", QRect(8, 296, 0, 0)},
                                           PlaceCase{"Button1", QRect(352, 296, 75, 25)},
                                           PlaceCase{"Button2", QRect(432, 296, 75, 25)}),
                         test::rowName<PlaceCase>);

TEST_F(MainWindow, LayoutFillsEveryFieldWithItsSettings)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Loomvane"));
    // The outer size counts the window's frame, so the room left for the controls is smaller than
    // 522x362.
    EXPECT_EQ(QRect(form->left(), form->top(), form->outerWidth(), form->outerHeight()),
              QRect(192, 168, 522, 362));
    EXPECT_EQ(form->Button1->text(), QStringLiteral("Start"));
    EXPECT_EQ(form->Button2->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(form->Label1->text().startsWith(QStringLiteral("by ")));
    ASSERT_NE(form->Series1, nullptr);
    EXPECT_EQ(form->Chart1->seriesList(), QList<TBarSeries*>{form->Series1});
    // Bounds rather than one exact shade: (255, 0, 0) passes, an orange such as (255, 165, 0)
    // fails on green.
    const QColor seriesColor = form->Series1->seriesColor();
    EXPECT_TRUE(seriesColor.red() > 200 && seriesColor.green() < 100 && seriesColor.blue() < 100)
        << "the series is red: " << seriesColor.name().toStdString();
    EXPECT_FALSE(form->Timer1->isEnabled());
    EXPECT_EQ(form->Timer1->interval(), 1000);
    EXPECT_EQ(form->counter(), 0);
    EXPECT_EQ(form->Series1->count(), 0);
}

// A screen reader sees a frame holding the controls as the user sees them, nothing between.
TEST_F(MainWindow, AssistiveTechnologySeesAFrameOfTheControls)
{
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(form);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("Loomvane"));
    // indexOfChild gives -1 for an interface that is not a child, so 0 or more means the
    // application lists the window.
    EXPECT_GE(QAccessible::queryAccessibleInterface(qApp)->indexOfChild(frame), 0);

    QStringList children;
    for (int i = 0; i < frame->childCount(); ++i) {
        QAccessibleInterface* child = frame->child(i);
        ASSERT_NE(child, nullptr);
        // Walking down and back up must agree; a scroll area or viewport showing through as a
        // layer between would break one of these.
        EXPECT_EQ(child->parent(), frame) << i;
        EXPECT_EQ(frame->indexOfChild(child), i);
        children << QStringLiteral("%1 %2").arg(child->role()).arg(child->text(QAccessible::Name));
    }
    const auto entry = [](QAccessible::Role role, const QString& name) {
        return QStringLiteral("%1 %2").arg(role).arg(name);
    };
    // In the layout's order, which is also the order they are drawn in.
    const QStringList expected{entry(QAccessible::StaticText, form->Label1->text()),
                               entry(QAccessible::Chart, "Bar chart"),
                               entry(QAccessible::Button, "Start"),
                               entry(QAccessible::Button, "Stop")};
    // Joined into one string, a difference in count, order, role or name shows both whole lists in
    // a single failure. Roles print as numbers.
    EXPECT_EQ(children.join(" | ").toStdString(), expected.join(" | ").toStdString());
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(form->Chart1);
    EXPECT_EQ(chart->text(QAccessible::Description), QStringLiteral("No bars."));
}

TEST_F(MainWindow, StartAndStopArePressedThroughTheirPressAction)
{
    // A failed ASSERT leaves only this lambda, not the test, so the checks after the call still
    // run.
    const auto press = [](TButton* button) {
        QAccessibleActionInterface* actions =
            QAccessible::queryAccessibleInterface(button)->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
    };
    press(form->Button1);
    // Waits instead of reading at once, since the button may carry out the action later, from the
    // event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->Timer1->isEnabled(); }));
    press(form->Button2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->Timer1->isEnabled(); }));
    EXPECT_EQ(QApplication::focusWidget(), form->Button1) << "pressing moves no focus";
}

TEST_F(MainWindow, FocusStartsOnStartAndTabMovesOnlyBetweenTheButtons)
{
    EXPECT_EQ(QApplication::focusWidget(), form->Button1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->Button2);
    // With two tab stops, Tab from the last one wraps round to the first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->Button1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->Button2);
}

TEST_F(MainWindow, ClickOnTheChartLeavesTheFocusWhereItWas)
{
    QTest::mouseClick(form->Chart1, Qt::LeftButton, {}, form->Chart1->rect().center());
    EXPECT_EQ(QApplication::focusWidget(), form->Button1);
}

// A key and whether pressing it on Start should leave the timer enabled.
struct KeyCase
{
    const char* name;
    Qt::Key key;
    bool starts;
};

class StartKey : public MainWindow, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(StartKey, OnTheFocusedStartButton)
{
    QTest::keyClick(form->Button1, GetParam().key);
    EXPECT_EQ(form->Timer1->isEnabled(), GetParam().starts);
    EXPECT_TRUE(form->isVisible()) << "no key closes the window";
}

INSTANTIATE_TEST_SUITE_P(Keys, StartKey,
                         ::testing::Values(KeyCase{"Space", Qt::Key_Space, true},
                                           KeyCase{"Enter", Qt::Key_Return, true},
                                           KeyCase{"KeypadEnter", Qt::Key_Enter, true},
                                           KeyCase{"Escape", Qt::Key_Escape, false},
                                           KeyCase{"LetterS", Qt::Key_S, false}),
                         test::rowName<KeyCase>);

// The controls reach to Button2's far corner, 432 + 75 = 507 across and 296 + 25 = 321 down.
// 900x700 clears both and 400x250 neither, so the two bars come and go together.
TEST_F(MainWindow, ScrollBarsOnlyBelowTheControlsExtentAndNothingMoves)
{
    QScrollArea* area = form->scrollArea();
    ASSERT_NE(area, nullptr);
    const QPoint chartAt = form->Chart1->pos();
    const QSize chartSize = form->Chart1->size();

    form->resize(900, 700);
    // The bars are laid out from posted events; without this their visibility would still be that
    // of the old size.
    QCoreApplication::processEvents();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_EQ(form->Chart1->pos(), chartAt);
    EXPECT_EQ(form->Chart1->size(), chartSize);

    form->resize(400, 250);
    QCoreApplication::processEvents();
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_EQ(form->Chart1->size(), chartSize);
    // Geometry is relative to the scrolled content, so the button keeps its place though its right
    // edge, 507, lies beyond the 400 pixel window.
    EXPECT_EQ(form->Button2->geometry(), QRect(432, 296, 75, 25));
}

} // namespace
} // namespace loomvane
