// A form too small for its controls brings the focused one into view when the focus moves and
// when it opens, moving the view as little as it must, and keeps still when it is resized; its
// wheel scrolls both ways.
#include "events.h"
#include "framework/form/form.h"
#include "printers.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace loomvane::test {
namespace {

// Three buttons far apart in a view of 300x200: near the origin, in the middle, far away (its
// label's mnemonic focuses it).
class FocusedControl : public testing::Test
{
protected:
    void SetUp() override
    {
        near_ = button("Near", {0, 0, 75, 25});
        middle_ = button("Middle", {400, 300, 75, 25});
        far_ = button("Far", {800, 600, 75, 25});
        auto* farLabel = new QLabel(QStringLiteral("&Far:"), form_.clientArea());
        farLabel->setGeometry(760, 600, 40, 25);
        farLabel->setBuddy(far_);
        form_.layoutLoaded();
        setClientSize(300, 200);
    }

    // The offscreen platform draws no frame: the outer size is the client's.
    void setClientSize(int width, int height)
    {
        form_.setOuterWidth(width);
        form_.setOuterHeight(height);
    }

    QPushButton* button(const char* text, const QRect& place)
    {
        auto* b = new QPushButton(QString::fromLatin1(text), form_.clientArea());
        b->setGeometry(place);
        return b;
    }

    void open()
    {
        form_.show();
        form_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
        drainEvents();
    }

    // Through the window, as the platform delivers keys, so that mnemonics are matched.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form_.windowHandle(), k, modifiers);
    }

    QWidget* viewport() const { return form_.scrollArea()->viewport(); }
    QScrollBar& across() const { return *form_.scrollArea()->horizontalScrollBar(); }
    QScrollBar& down() const { return *form_.scrollArea()->verticalScrollBar(); }
    QRect placeInView(const QWidget* w) const
    {
        return {w->mapTo(viewport(), QPoint()), w->size()};
    }
    bool inView(const QWidget* w) const { return viewport()->rect().contains(placeInView(w)); }
    QPoint view() const { return {across().value(), down().value()}; }

    // Waits for w to have the focus, wholly in view.
    ::testing::AssertionResult focusedInView(const QPushButton* w) const
    {
        if (QTest::qWaitFor([&] { return w->hasFocus() && inView(w); }))
            return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << w->text().toStdString() << (w->hasFocus() ? " focused" : " not focused")
                << " at " << testing::PrintToString(placeInView(w)) << " in a view of "
                << testing::PrintToString(viewport()->size());
        return failure;
    }

    TForm form_;
    QPushButton* near_ = nullptr;
    QPushButton* middle_ = nullptr;
    QPushButton* far_ = nullptr;
};

TEST_F(FocusedControl, IsInViewWhenTheWindowOpens)
{
    middle_->setFocus(); // the window gives it the focus when it becomes active
    open();
    EXPECT_TRUE(focusedInView(middle_));
}

TEST_F(FocusedControl, IsInViewAfterEveryTabShiftTabAndMnemonic)
{
    open();
    ASSERT_TRUE(focusedInView(near_));
    key(Qt::Key_Tab);
    EXPECT_TRUE(focusedInView(middle_));
    key(Qt::Key_Tab);
    EXPECT_TRUE(focusedInView(far_));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(focusedInView(middle_));
    QTest::keySequence(form_.windowHandle(), QKeySequence(QStringLiteral("Alt+F")));
    EXPECT_TRUE(focusedInView(far_));
    key(Qt::Key_Tab);
    EXPECT_TRUE(focusedInView(near_));
}

// Resizing the window moves nothing: the view stays where it was (where the user scrolled it,
// or at the origin), even where that leaves the focused control partly or wholly out of view;
// only the scroll bars come and go.
struct ResizeCase
{
    friend void PrintTo(const ResizeCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    QSize before;
    QPoint scrolledTo;
    QSize after;
};

class FormResize : public FocusedControl, public testing::WithParamInterface<ResizeCase>
{
};

TEST_P(FormResize, LeavesTheViewWhereItWas)
{
    const ResizeCase& row = GetParam();
    setClientSize(row.before.width(), row.before.height());
    middle_->setFocus();
    open();
    ASSERT_TRUE(focusedInView(middle_));
    across().setValue(row.scrolledTo.x());
    down().setValue(row.scrolledTo.y());
    ASSERT_EQ(view(), row.scrolledTo);
    setClientSize(row.after.width(), row.after.height());
    drainEvents();
    ASSERT_EQ(viewport()->size().boundedTo(row.after), viewport()->size());
    EXPECT_EQ(view(), row.scrolledTo);
    EXPECT_TRUE(middle_->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(
    Resizes, FormResize,
    testing::Values(
        // The middle button (400,300 75x25) in view, then cut off by the smaller window.
        ResizeCase{"ShrinkAtTheOrigin", {600, 450}, {0, 0}, {300, 200}},
        // Its bottom edge just below the view, as the main window's buttons at 540x320.
        ResizeCase{"ButtonJustCutOff", {600, 450}, {0, 0}, {600, 324}},
        ResizeCase{"ShrinkWhereTheUserScrolled", {600, 450}, {120, 90}, {400, 300}},
        ResizeCase{"GrowWhereTheUserScrolled", {400, 300}, {200, 150}, {500, 350}}),
    test::rowName<ResizeCase>);

TEST_F(FocusedControl, ViewMovesOnlyUntilTheControlIsWhollyInView)
{
    open();
    ASSERT_TRUE(focusedInView(near_));
    key(Qt::Key_Tab);
    ASSERT_TRUE(focusedInView(middle_));
    // The middle button's bottom-right corner is the view's; no margin beyond it.
    EXPECT_EQ(view(), QPoint(475 - viewport()->width(), 325 - viewport()->height()));

    // Shown whole already, the focus coming to it moves nothing.
    across().setValue(across().value() + 20);
    down().setValue(down().value() + 20);
    const QPoint shifted = view();
    middle_->clearFocus();
    middle_->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(focusedInView(middle_));
    EXPECT_EQ(view(), shifted);
}

struct WheelCase
{
    friend void PrintTo(const WheelCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    QPoint angle;
    Qt::KeyboardModifiers modifiers;
    bool across; // else down
};

class FormWheel : public FocusedControl, public testing::WithParamInterface<WheelCase>
{
};

TEST_P(FormWheel, OverAControlScrollsTheView)
{
    open();
    ASSERT_EQ(view(), QPoint(0, 0));
    const WheelCase& row = GetParam();
    const QPoint at(10, 10);
    QWheelEvent wheel(at, near_->mapToGlobal(at), QPoint(), row.angle, Qt::NoButton, row.modifiers,
                      Qt::NoScrollPhase, false);
    // Only a wheel event from the platform goes on to the parents when a control ignores it.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(near_, &wheel);
    const QPoint moved = view();
    if (row.across) {
        EXPECT_GT(moved.x(), 0);
        EXPECT_LT(moved.x(), viewport()->width()) << "scrolled by a page, not by the wheel";
        EXPECT_EQ(moved.y(), 0);
    } else {
        EXPECT_GT(moved.y(), 0);
        EXPECT_EQ(moved.x(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Wheels, FormWheel,
    testing::Values(WheelCase{"Down", {0, -120}, Qt::NoModifier, false},
                    WheelCase{"ShiftDownGoesRight", {0, -120}, Qt::ShiftModifier, true},
                    WheelCase{"Sideways", {-120, 0}, Qt::NoModifier, true}),
    test::rowName<WheelCase>);

} // namespace
} // namespace loomvane::test
