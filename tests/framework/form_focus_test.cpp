// A form too small for its controls keeps the focused one in view, moving the view as little as
// it must, and its wheel scrolls both ways.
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

TEST_F(FocusedControl, IsInViewAfterTheWindowShrinks)
{
    setClientSize(600, 450);
    middle_->setFocus();
    open();
    ASSERT_TRUE(focusedInView(middle_));
    ASSERT_EQ(view(), QPoint(0, 0));
    setClientSize(300, 200);
    EXPECT_TRUE(focusedInView(middle_));
}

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
