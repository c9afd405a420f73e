/*
 * Tests buttons and labels in a real, active window: focus, tab order, keys, mouse clicks,
 * captions and automatic sizing. The form is built from a layout text and its handlers log their
 * calls, so a test sends input and then compares that log or the focused widget. Keys go to the
 * window, and the focus decides which control gets them, which is why the window must be active
 * before a test begins.
 */
#include "framework/layout/layout_reader.h"
#include "printers.h"
#include "test_components.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace loomvane::test {
namespace {

// Two buttons, a label and a control that takes no focus, as in the program's window.
const char* const twoButtons = R"(object Form1: TTestForm
  Left = 100
  Top = 100
  Width = 522
  Height = 362
  object Label1: TLabel
    Left = 8
    Top = 296
    Caption = 'by someone'
  end
  object Gauge1: TGauge
    Left = 8
    Top = 8
    Width = 497
    Height = 273
    TabOrder = 0
  end
  object Button1: TButton
    Left = 352
    Top = 296
    Width = 75
    Height = 25
    Caption = 'Start'
    TabOrder = 1
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 432
    Top = 296
    Width = 75
    Height = 25
    Caption = 'Stop'
    TabOrder = 2
    OnClick = Button2Click
  end
end
)";

class Controls : public testing::Test
{
protected:
    void SetUp() override
    {
        registerTestComponents();
        readLayout(form, twoButtons);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form.windowHandle(), k, modifiers);
    }

    TTestForm form;
};

// The label and the gauge come earlier in the layout, and the gauge even has TabOrder 0, but
// neither takes the focus.
TEST_F(Controls, FirstActivationFocusesTheFirstButton)
{
    EXPECT_EQ(QApplication::focusWidget(), form.Button1);
}

TEST_F(Controls, TabAndShiftTabMoveOnlyBetweenTheButtons)
{
    // Starting from Button1, the steps wrap around at both ends: Tab leads from Button2 back to
    // Button1, and Shift+Tab from Button1 to Button2.
    const std::vector<std::pair<Qt::KeyboardModifiers, QWidget*>> steps{
        {Qt::NoModifier, form.Button2},    {Qt::NoModifier, form.Button1},
        {Qt::NoModifier, form.Button2},    {Qt::ShiftModifier, form.Button1},
        {Qt::ShiftModifier, form.Button2}, {Qt::ShiftModifier, form.Button1},
    };
    for (const auto& [modifiers, expected] : steps) {
        // Qt reports Shift+Tab as a key of its own, Backtab, so sending Tab with Shift would not
        // match real input.
        key(modifiers == Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
}

struct KeyCase
{
    friend void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int clicks;
};

class ButtonKeys : public Controls, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(ButtonKeys, OnlyEnterAndSpaceClickTheFocusedButton)
{
    // Button2 is not the button focused at first, so its name in the log proves that the key
    // followed the focus.
    form.Button2->setFocus();
    key(GetParam().key, GetParam().modifiers);
    // Builds the entry as many times as clicks are expected; with 0 the list is empty and no
    // handler may have run.
    const QStringList expected(GetParam().clicks, QStringLiteral("Button2Click(Button2)"));
    EXPECT_EQ(form.calls, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ButtonKeys,
    testing::Values(KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, 1},
                    KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, 1},
                    KeyCase{"Space", Qt::Key_Space, Qt::NoModifier, 1},
                    KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, 0},
                    KeyCase{"Letter", Qt::Key_S, Qt::NoModifier, 0},
                    KeyCase{"AltLetter", Qt::Key_S, Qt::AltModifier, 0},
                    KeyCase{"CtrlReturn", Qt::Key_Return, Qt::ControlModifier, 0}),
    test::rowName<KeyCase>);

TEST_F(Controls, MouseClickFiresOnClickOnceAndFocusesTheButton)
{
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    EXPECT_EQ(form.calls, QStringList{QStringLiteral("Button2Click(Button2)")});
    EXPECT_EQ(QApplication::focusWidget(), form.Button2);
}

TEST_F(Controls, ButtonsAreNeverDefaultButtons)
{
    for (const TButton* button : {form.Button1, form.Button2}) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
        EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
    }
}

TEST_F(Controls, AmpersandInCaptionMarksNoShortcut)
{
    form.Button1->setCaption(QStringLiteral("&Start"));
    EXPECT_EQ(form.Button1->caption(), QStringLiteral("&Start"));
    // In a Qt button text "&&" shows one ampersand, while a single one would make Alt+S a
    // shortcut. The caption still returns the string as it was set.
    EXPECT_EQ(form.Button1->text(), QStringLiteral("&&Start"));
    // With the focus on the other button, a logged click could come only from a shortcut.
    form.Button2->setFocus();
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(form.calls.isEmpty());
}

TEST_F(Controls, LabelNeverTakesTheFocus)
{
    EXPECT_EQ(form.Label1->focusPolicy(), Qt::NoFocus);
    form.Button2->setFocus();
    QTest::mouseClick(form.Label1, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form.Button2);
}

TEST_F(Controls, LabelSizesItselfToItsText)
{
    TLabel& label = *form.Label1;
    // The size must match the hint again after each change of caption or font, while the position
    // from the layout stays put.
    EXPECT_EQ(label.size(), label.sizeHint());
    EXPECT_EQ(label.pos(), QPoint(8, 296));
    const int shortWidth = label.width();
    label.setCaption(QStringLiteral("by someone with a much longer address"));
    EXPECT_GT(label.width(), shortWidth);
    EXPECT_EQ(label.size(), label.sizeHint());
    QFont bigger = label.font();
    bigger.setPixelSize(30);
    label.setFont(bigger);
    EXPECT_EQ(label.size(), label.sizeHint());
    EXPECT_EQ(label.pos(), QPoint(8, 296));

    // With automatic sizing off, a size set by hand has to survive a new caption.
    label.setAutoSize(false);
    label.resize(20, 5);
    label.setCaption(QStringLiteral("x"));
    EXPECT_EQ(label.size(), QSize(20, 5));
}

} // namespace
} // namespace loomvane::test

namespace loomvane::test {
namespace {

TEST(TabOrder, DecidesTheFirstFocusAndTheTabSequence)
{
    // Created A, B, C, D; TabOrder makes the sequence B, D, C, A.
    TForm form;
    // TabOrder differs from both the order of creation and the order from left to right, so
    // neither of those could produce the expected sequence by chance.
    readLayout(form, R"(object Form1: TForm
  object A: TButton
    TabOrder = 3
  end
  object B: TButton
    Left = 80
    TabOrder = 0
  end
  object C: TButton
    Left = 160
    TabOrder = 2
  end
  object D: TButton
    Left = 240
    TabOrder = 1
  end
end
)");
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const auto focused = [] { return QApplication::focusWidget()->objectName(); };
    EXPECT_EQ(focused(), QStringLiteral("B"));
    QStringList forward;
    // Four steps for four buttons: the last Tab goes from A around to B, where the focus began.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
        forward.append(focused());
    }
    EXPECT_EQ(forward, (QStringList{QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("A"),
                                    QStringLiteral("B")}));
    // From B, the first in the sequence, going back wraps to A, the last.
    QTest::keyClick(form.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), QStringLiteral("A"));
}

} // namespace
} // namespace loomvane::test
