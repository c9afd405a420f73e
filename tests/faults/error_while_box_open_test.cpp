#include "tests/faults/main_window_with_failing_adds.h"
#include "tests/support/error_box.h"

#include <QApplication>
#include <QPushButton>

using namespace loomvane;

namespace loomvane::faults {

namespace {

// A second, different error while a box is open waits for that box to close and then gets its
// own; the ticks go on meanwhile.
TEST_F(MainWindowWithFailingAdds, ADifferentErrorWaitsForTheOpenBox)
{
    start();
    ticks(4);
    series().failNextAdd();
    ticks(1);
    QMessageBox* first = waitForBox();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->text(), QStringLiteral("Out of memory."));

    ticks(6); // the timer keeps ticking while the box is open
    EXPECT_EQ(xs(), heldAfter(10));
    stop();
    test::starved(form->Timer1).failNextStart();
    start(); // fails: no timer left
    QCoreApplication::processEvents();
    EXPECT_EQ(loomvane::test::openErrorBox(), first) << "the open box stays as it is";
    EXPECT_EQ(first->text(), QStringLiteral("Out of memory."));
    EXPECT_EQ(form->Series1->count(), 0);

    dismiss(first);
    QMessageBox* second = waitForBox();
    ASSERT_NE(second, nullptr) << "the waiting error is shown next";
    EXPECT_EQ(second->text(), QStringLiteral("Not enough timers available."));
    EXPECT_EQ(second->windowTitle(), app->title());
    dismiss(second);
    EXPECT_TRUE(noBoxFollows());
}

// The same error again while its box is open is not queued behind it: a failing timer must not
// bury the window under boxes.
TEST_F(MainWindowWithFailingAdds, TheSameErrorWhileItsBoxIsOpenIsNotRepeated)
{
    start();
    series().failNextAdd();
    ticks(1);
    QMessageBox* box = waitForBox();
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < 5; ++i) {
        series().failNextAdd();
        ticks(1);
    }
    EXPECT_EQ(form->counter(), 0);
    dismiss(box);
    EXPECT_TRUE(noBoxFollows());
    ticks(2);
    EXPECT_EQ(xs(), range(0, 1));
}

// A click as the window system delivers it, so that a modal box can block it.
void clickOnStop(TForm1& form)
{
    const QPoint centre = form.Button2->mapTo(&form, form.Button2->rect().center());
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, centre);
    QCoreApplication::processEvents();
}

// The box blocks the window: clicking Stop while it is open does nothing, and once it closes
// the window and its focused control have the focus again.
TEST_F(MainWindowWithFailingAdds, TheBoxBlocksTheWindowAndHandsTheFocusBack)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->Button2->setFocus();
    start();
    series().failNextAdd();
    ticks(1);
    QMessageBox* box = waitForBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));

    EXPECT_EQ(QApplication::activeModalWidget(), box);
    clickOnStop(*form);
    EXPECT_TRUE(form->Timer1->isEnabled()) << "the click on Stop was blocked";

    dismiss(box);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form->isActiveWindow() && form->Button2->hasFocus(); }));
    clickOnStop(*form);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->Timer1->isEnabled(); })) << "Stop works again";
}

} // namespace
} // namespace loomvane::faults
