/*
 * Feeds short layout texts to readLayout and compares the resulting form, or the message of the
 * Exception, with what is expected. The layouts name TGauge and TGaugeMark, so
 * registerTestComponents has to run before a read. Good layouts are checked through the fields of
 * a TTestForm and the objects they point to; bad ones come from a table whose rows each run on a
 * form of their own. The last test edits a valid layout at random and checks that a failed read
 * still names a line and undoes what it had built.
 */
#include "framework/exceptions/exceptions.h"
#include "framework/layout/layout_reader.h"
#include "printers.h"
#include "read_error.h"
#include "test_components.h"
#include "tests/support/starved_timer.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace loomvane;

namespace loomvane::test {
namespace {

// gtest builds a new fixture object for each test, so the form starts with null component fields
// and an empty call list each time.
class LayoutReader : public testing::Test
{
protected:
    // Repeated for each test in the same process, which relies on the registration being
    // idempotent.
    void SetUp() override { registerTestComponents(); }
    TTestForm form;
};

// Covers the three places a component can end up: in the client area, inside another component, or
// directly under the form. Mark1 is nested in Gauge1's block, yet it still lands in a field of the
// form, because fields belong to the root and not to the enclosing component.
TEST_F(LayoutReader, MakesComponentsInOrderOwnedNamedAndInTheirFields)
{
    readLayout(form, R"(object Form1: TTestForm
  object Gauge1: TGauge
    Left = 8
    Top = 16
    Width = 100
    Height = 50
    object Mark1: TGaugeMark
      Value = 3
    end
  end
  object Button1: TButton
    Caption = 'Start'
  end
  object Timer1: TTimer
    Enabled = False
  end
  object Unfielded: TLabel
  end
end
)");
    EXPECT_EQ(form.objectName(), QStringLiteral("Form1"));
    ASSERT_NE(form.Gauge1, nullptr);
    ASSERT_NE(form.Mark1, nullptr);
    ASSERT_NE(form.Button1, nullptr);
    ASSERT_NE(form.Timer1, nullptr);
    EXPECT_EQ(form.Gauge1->objectName(), QStringLiteral("Gauge1"));
    // Controls become children of the client area, not of the form. Timer1 is no widget, and
    // further down its parent is the form itself.
    EXPECT_EQ(form.Gauge1->parentWidget(), form.clientArea());
    EXPECT_EQ(form.Gauge1->geometry(), QRect(8, 16, 100, 50));
    EXPECT_EQ(form.Mark1->parent(), form.Gauge1);
    EXPECT_EQ(form.Mark1->Value, 3);
    EXPECT_EQ(form.Button1->caption(), QStringLiteral("Start"));
    EXPECT_EQ(form.Timer1->parent(), &form);
    EXPECT_FALSE(form.Timer1->isEnabled());
    // TTestForm has no property called Unfielded, so the label can only be found by its object
    // name. A missing field is no error.
    EXPECT_NE(form.findChild<TLabel*>(QStringLiteral("Unfielded")), nullptr);
    // Creation order is the order of the children of the client area.
    const QObjectList children = form.clientArea()->children();
    // Gauge1, Button1 and Unfielded make three; Timer1 is not among them. The check has to be an
    // ASSERT, since the indexing below would run past the end of a shorter list.
    ASSERT_GE(children.size(), 3);
    EXPECT_EQ(children[0], form.Gauge1);
    EXPECT_EQ(children[1], form.Button1);
}

// Each line of the layout meets a property of a different C++ type, and that type decides how the
// text is converted.
TEST_F(LayoutReader, ConvertsValuesByTheSettingsType)
{
    // The numbers sit where a narrower conversion would go wrong: 4000000000 is above the largest
    // signed 32-bit value (2147483647) but fits a uint, -9000000000 needs 64 bits, and -32768 is
    // the lowest short. A doubled quote inside a string stands for one, so 'It''s' becomes It's.
    readLayout(form, R"(object Form1: TTestForm
  object Gauge1: TGauge
    Caption = 'It''s'
    Direction = gdFromCenter
    Sides = [sdTop, sdRight]
    Margins = (15 22 -15 22)
    Lines = ('TChart' 'second')
    Count = 4000000000
    Big = -9000000000
    Small = -32768
    Shade = clRed
    Tint = clBtnFace
    Flat = True
  end
end
)");
    const TGauge& g = *form.Gauge1;
    EXPECT_EQ(g.Caption, QStringLiteral("It's"));
    EXPECT_EQ(g.direction, TGauge::gdFromCenter);
    // sdTop (2) and sdRight (4) give 6. The gauge starts with sdLeft (1), so this also shows that
    // a set replaces the old flags and does not add to them.
    EXPECT_EQ(g.sides, TGauge::Sides(TGauge::sdTop | TGauge::sdRight));
    EXPECT_EQ(g.Margins, (QList<int>{15, 22, -15, 22}));
    EXPECT_EQ(g.Lines, (QStringList{QStringLiteral("TChart"), QStringLiteral("second")}));
    EXPECT_EQ(g.Count, 4000000000u);
    EXPECT_EQ(g.Big, -9000000000LL);
    EXPECT_EQ(g.Small, -32768);
    EXPECT_EQ(g.Shade, QColor(Qt::red));
    // A TColor setting keeps clBtnFace as a palette role instead of a fixed colour, while the
    // QColor in Shade gets plain red.
    EXPECT_EQ(g.Tint, TColor::fromRole(QPalette::Window));
    EXPECT_TRUE(g.Flat);
}

TEST_F(LayoutReader, EmptySetClearsFlagsAndOneStringIsAOneLineList)
{
    readLayout(form, R"(object Form1: TTestForm
  object Gauge1: TGauge
    Sides = []
    Lines = 'only'
  end
end
)");
    // Sides starts as sdLeft, so a reader that skipped the empty set would leave 1 here and not 0.
    EXPECT_EQ(form.Gauge1->sides, TGauge::Sides());
    // The string stands without parentheses, and the list type of the property turns it into a
    // list of one entry.
    EXPECT_EQ(form.Gauge1->Lines, QStringList{QStringLiteral("only")});
}

// Each part of a dotted name but the last leads to a sub-object, and the last is set on the object
// reached. Legend.Frame.Width goes from the gauge to legend(), then to frame(), and there sets
// Width from 1 to 3.
TEST_F(LayoutReader, NestedPathsGoThroughSubObjects)
{
    readLayout(form, R"(object Form1: TTestForm
  Font.Height = -11
  Font.Style = [fsBold]
  object Gauge1: TGauge
    Legend.Visible = False
    Legend.Frame.Color = clNavy
    Legend.Frame.Width = 3
  end
end
)");
    EXPECT_FALSE(form.Gauge1->legend()->Visible);
    // Navy has only blue, at half strength, so 0x000080 also fixes the order of the bytes as red,
    // green, blue.
    EXPECT_EQ(form.Gauge1->legend()->frame()->Color, TColor::fromRgb(0x000080));
    EXPECT_EQ(form.Gauge1->legend()->frame()->Width, 3);
    EXPECT_EQ(form.fontSettings()->height(), -11);
    EXPECT_EQ(form.fontSettings()->style(), TFont::Styles(TFont::fsBold));
    // The font settings must reach the widget's real QFont too, not just the object that holds
    // them.
    EXPECT_TRUE(form.font().bold());
}

TEST_F(LayoutReader, DeclaredSettingsAreKeptAsWrittenAndChangeNothing)
{
    // Copied before the read, so that the comparison at the end shows the two settings had no
    // effect on the font.
    const QFont before = form.font();
    readLayout(form, R"(object Form1: TTestForm
  OldCreateOrder = False
  Font.Charset = SYMBOL_CHARSET
end
)");
    // The kept values can be read back by name: False as a bool, and the bare word SYMBOL_CHARSET
    // as a string.
    EXPECT_EQ(form.property("OldCreateOrder"), QVariant(false));
    EXPECT_EQ(form.fontSettings()->property("Charset"), QVariant(QStringLiteral("SYMBOL_CHARSET")));
    EXPECT_EQ(form.font(), before);
}

TEST_F(LayoutReader, EventsCallTheFormsHandlerWithTheSender)
{
    readLayout(form, R"(object Form1: TTestForm
  object Button1: TButton
    OnClick = Button1Click
  end
  object Gauge1: TGauge
    OnChange = Gauge1Change
  end
  object Timer1: TTimer
    Enabled = False
    OnTimer = Timer1Timer
  end
end
)");
    // Each event is set off directly, without an event loop: a click, a call to fire and a call to
    // tick. The layout turns the timer off, so no tick of its own can add a fourth entry. The
    // entries below follow the order of these calls.
    form.Button1->click();
    form.Gauge1->OnChange.fire(form.Gauge1);
    form.Timer1->tick();
    EXPECT_EQ(form.calls, (QStringList{QStringLiteral("Button1Click(Button1)"),
                                       QStringLiteral("Gauge1Change(Gauge1)"),
                                       QStringLiteral("Timer1Timer(Timer1)")}));
}

// One row of the error table: a layout that must fail and the exact message it must fail with.
struct BadLayout
{
    // gtest finds this by argument-dependent lookup and shows the row's name; without it the
    // struct would be printed as raw bytes.
    friend void PrintTo(const BadLayout& row, std::ostream* out) { *out << row.name; }
    const char* name;
    // The text starts directly with its object line, so that line is number 1 and each \n adds
    // one.
    const char* layout;
    // Compared as a whole, including the "line N: " prefix, so rewording a message in the reader
    // means changing its row here.
    const char* message;
};

class LayoutReaderErrors : public testing::TestWithParam<BadLayout>
{
protected:
    void SetUp() override { registerTestComponents(); }
};

// Runs one bad layout and checks two things: the message, and that the form is as it was before
// the read.
TEST_P(LayoutReaderErrors, NameTheLineAndLeaveNothingBehind)
{
    TTestForm form;
    // The form already has children of its own, such as its client area, so the test compares
    // counts and does not expect zero.
    const int childrenBefore = static_cast<int>(form.findChildren<QObject*>().size());
    // If the layout reads without an error, readError returns "(read)", which matches no row and
    // so fails the test.
    EXPECT_EQ(readError(form, GetParam().layout), QString::fromUtf8(GetParam().message));
    // The fields have to be reset as well as the components deleted, or they would be left
    // pointing at freed objects.
    EXPECT_EQ(form.Gauge1, nullptr);
    EXPECT_EQ(form.Button1, nullptr);
    EXPECT_EQ(form.Mark1, nullptr);
    // Components the failed read made are gone (deleted at once, not later).
    EXPECT_EQ(form.findChildren<QObject*>().size(), childrenBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutReaderErrors,
    testing::Values(
        BadLayout{"WrongRootClass", "object Form1: TForm1\nend",
                  "line 1: the layout describes a TForm1, not a TTestForm"},
        BadLayout{"ControlSettingOnTheForm", "object F: TTestForm\n  TabOrder = 1\nend",
                  "line 2: unknown setting 'TabOrder' of TTestForm"},
        BadLayout{"UnknownClass", "object F: TTestForm\n  object X1: TWidgetX\n  end\nend",
                  "line 2: unknown class 'TWidgetX'"},
        BadLayout{"UnknownSetting",
                  "object F: TTestForm\n  object Button1: TButton\n    Foo = 1\n  end\nend",
                  "line 3: unknown setting 'Foo' of TButton"},
        BadLayout{"QtPropertyIsNoSetting",
                  "object F: TTestForm\n  object Button1: TButton\n    enabled = False\n  end\nend",
                  "line 3: unknown setting 'enabled' of TButton"},
        BadLayout{
            "UnknownNestedSetting",
            "object F: TTestForm\n  object Gauge1: TGauge\n    Legend.Frame.Style = 1\n  end\n"
            "end",
            "line 3: unknown setting 'Legend.Frame.Style' of TGauge"},
        BadLayout{"PathThroughAPlainSetting",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Ratio.Visible = True\n  end\n"
                  "end",
                  "line 3: unknown setting 'Ratio.Visible' of TGauge"},
        BadLayout{"PathThroughNothing",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Legend.Missing.X = 1\n  end\n"
                  "end",
                  "line 3: 'Legend.Missing' of TGauge holds nothing to set"},
        BadLayout{"GroupIsNoValue",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Legend = 1\n  end\nend",
                  "line 3: 'Legend' of TGauge is a group of settings"},
        BadLayout{"ReadOnlySetting",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Fixed = 1\n  end\nend",
                  "line 3: setting 'Fixed' of TGauge cannot be changed"},
        BadLayout{"UnsupportedType",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Extent = 1\n  end\nend",
                  "line 3: 'Extent' of TGauge cannot take that value (it is a QSize)"},
        BadLayout{"StringForInteger",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Left = '8'\n  end\nend",
                  "line 3: 'Left' needs a whole number"},
        BadLayout{"RealForInteger",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Legend.Frame.Width = 1.5\n"
                  "  end\nend",
                  "line 3: malformed number"},
        BadLayout{"IntegerOutOfRange",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Small = 40000\n  end\nend",
                  "line 3: 40000 is out of range for 'Small'"},
        BadLayout{"NegativeUnsigned",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Count = -1\n  end\nend",
                  "line 3: -1 is out of range for 'Count'"},
        BadLayout{"NotABoolean",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Flat = Yes\n  end\nend",
                  "line 3: 'Flat' needs True or False"},
        BadLayout{"NumberForBoolean",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Flat = 1\n  end\nend",
                  "line 3: 'Flat' needs True or False"},
        BadLayout{"NameForString",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Caption = Start\n  end\n"
                  "end",
                  "line 3: 'Caption' cannot be given a name or a set"},
        BadLayout{"StringForColour",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Tint = 'red'\n  end\nend",
                  "line 3: 'Tint' needs a colour name such as clBlack"},
        BadLayout{"StringForNumberProperty",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Count = '4'\n  end\nend",
                  "line 3: 'Count' needs a whole number"},
        BadLayout{"StringsForIntegerList",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Margins = ('1' '2')\n  end\n"
                  "end",
                  "line 3: 'Margins' of TGauge cannot take that value (it is a QList<int>)"},
        BadLayout{"UnknownEnumName",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Direction = gdUp\n  end\nend",
                  "line 3: 'gdUp' is not a value of 'Direction' (gdTopBottom, gdLeftRight, "
                  "gdFromCenter)"},
        BadLayout{"NumberForEnum",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Direction = 1\n  end\nend",
                  "line 3: 'Direction' needs one of gdTopBottom, gdLeftRight, gdFromCenter"},
        BadLayout{"UnknownFlagName",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Sides = [sdTop,\n"
                  "      sdBottom]\n  end\nend",
                  "line 4: 'sdBottom' is not a value of 'Sides' (sdLeft, sdTop, sdRight)"},
        BadLayout{"NameForFlags",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Sides = sdTop\n  end\nend",
                  "line 3: 'Sides' needs a set in brackets of sdLeft, sdTop, sdRight"},
        BadLayout{"UnknownColour",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Shade = clPink\n  end\nend",
                  "line 3: unknown colour 'clPink' for 'Shade'"},
        BadLayout{"NumberInStringList",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Lines = ('a'\n      2)\n"
                  "  end\nend",
                  "line 4: 'Lines' needs a string in single quotes"},
        BadLayout{"StringInIntegerList",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    Margins = (1 'x')\n  end\n"
                  "end",
                  "line 3: 'Margins' needs a whole number"},
        BadLayout{"UnknownHandler",
                  "object F: TTestForm\n  object Button1: TButton\n    OnClick = Missing\n  end\n"
                  "end",
                  "line 3: unknown handler 'Missing' of TTestForm (wanted a method "
                  "Missing(QObject* sender))"},
        BadLayout{"HandlerWithoutSender",
                  "object F: TTestForm\n  object Button1: TButton\n    OnClick = NoSender\n"
                  "  end\nend",
                  "line 3: unknown handler 'NoSender' of TTestForm (wanted a method "
                  "NoSender(QObject* sender))"},
        BadLayout{"HandlerAsString",
                  "object F: TTestForm\n  object Button1: TButton\n    OnClick = 'Button1Click'\n"
                  "  end\nend",
                  "line 3: 'OnClick' needs a handler name"},
        BadLayout{"FieldOfOtherClass", "object F: TTestForm\n  object Button1: TLabel\n  end\nend",
                  "line 2: field 'Button1' of TTestForm cannot hold a TLabel"},
        BadLayout{"FieldIsNoComponent",
                  "object F: TTestForm\n  object Counter: TButton\n  end\nend",
                  "line 2: 'Counter' of TTestForm is not a component field"},
        BadLayout{"DuplicateName",
                  "object F: TTestForm\n  object Button1: TButton\n  end\n  object Button1: "
                  "TButton\n  end\nend",
                  "line 4: a second component named 'Button1'"},
        BadLayout{"PartOutsideItsOwner",
                  "object F: TTestForm\n  object Mark1: TGaugeMark\n  end\nend",
                  "line 2: a TGaugeMark cannot be placed in F"},
        BadLayout{"ControlInsideATimer",
                  "object F: TTestForm\n  object Timer1: TTimer\n    object Button1: TButton\n"
                  "    end\n  end\nend",
                  "line 3: a TButton cannot be placed in Timer1"},
        BadLayout{"LateFailureUndoesEarlierComponents",
                  "object F: TTestForm\n  object Gauge1: TGauge\n    object Mark1: TGaugeMark\n"
                  "    end\n  end\n  object Button1: TButton\n  end\n  object X: TNope\n  end\n"
                  "end",
                  "line 8: unknown class 'TNope'"},
        BadLayout{"SyntaxErrorFirst", "object F: TTestForm\n  object Button1: TButton\n",
                  "line 3: 'end' missing for Button1 (line 2)"}),
    test::rowName<BadLayout>);

TEST(LayoutReaderSetter, ATimerThatCannotStartIsAnErrorNamingTheLine)
{
    StarvedTimer timer;
    // Off first, so that Enabled = True in the layout is a real change and has to start the timer.
    timer.setEnabled(false);
    timer.failNextStart();
    // The timer itself is the root here, as a layout can be read into a QObject that is no form.
    // The setter's own error text comes last, behind the line, the setting and the class.
    EXPECT_EQ(readError(timer, "object Timer1: TTimer\n  Enabled = True\nend\n"),
              QStringLiteral("line 2: Enabled of TTimer: Not enough timers available"));
    EXPECT_FALSE(timer.isEnabled());
}

TEST_F(LayoutReader, ResourceThatCannotBeOpenedIsAnException)
{
    try {
        readLayoutFile(form, QStringLiteral(":/no/such/layout.txt"));
        // FAIL records the failure and returns from the test; by default it does not throw, so the
        // handler below does not swallow it.
        FAIL() << "no exception";
    } catch (const Exception& e) {
        // Only the start of the message is compared, which leaves what follows the path open.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot read the layout :/no/such")))
            << e.message().toStdString();
    }
}

// Mutations of a layout that uses every path of the reader either read or fail with a
// line-numbered Exception, and a failed read leaves the form without stray components.
TEST(LayoutReaderRobustness, SurvivesMutatedLayouts)
{
    // A plain TEST has no fixture to do this.
    registerTestComponents();
    const QByteArray valid = R"(object Form1: TTestForm
  Caption = 'x'
  Font.Style = [fsBold]
  object Gauge1: TGauge
    Left = 8
    TabOrder = 0
    Direction = gdTopBottom
    Sides = [sdTop]
    Margins = (1 2)
    Legend.Frame.Color = clRed
    OnChange = Gauge1Change
    object Mark1: TGaugeMark
      Value = 1
    end
  end
  object Button1: TButton
    Caption = 'Start'
    OnClick = Button1Click
  end
  object Timer1: TTimer
    Enabled = False
  end
end
)";
    // A fixed seed produces the same 400 texts on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    // These characters come from the layout syntax and its names, so many edits stay close to
    // valid text and get past the first lines of the reader.
    static const char letters[] = "objectend=:.[](),'$-0123456789TGaugeButtonMarkclRed_\n ";
    // One less than sizeof, to leave out the terminating zero.
    const QByteArray alphabet(letters, sizeof letters - 1);
    for (int round = 0; round < 400; ++round) {
        QByteArray text = valid;
        // One to four edits a round, since bounded(4) yields 0 to 3.
        for (int e = 1 + random.bounded(4); e > 0; --e) {
            // bounded needs a positive limit. The text cannot run empty: four removals of six
            // bytes take at most 24 from several hundred.
            const int at = random.bounded(static_cast<int>(text.size()));
            // An even chance between cutting one to six bytes and inserting one character. A cut
            // that reaches past the end just stops there.
            if (random.bounded(2))
                text.remove(at, 1 + random.bounded(6));
            else
                text.insert(at, alphabet.at(random.bounded(static_cast<int>(alphabet.size()))));
        }
        // New in each round, because a mutation that still reads fills the form.
        TTestForm form;
        const qsizetype before = form.findChildren<QObject*>().size();
        // A round without an exception passes, as some edits leave the layout valid. An exception
        // of another type is not caught here and fails the test.
        try {
            readLayout(form, text);
        } catch (const Exception& e) {
            ASSERT_TRUE(e.message().startsWith(QStringLiteral("line ")))
                << e.message().toStdString();
            // Prints the mutated text on failure, which is the input needed to reproduce it.
            ASSERT_EQ(form.findChildren<QObject*>().size(), before) << text.toStdString();
            ASSERT_EQ(form.Gauge1, nullptr);
            ASSERT_EQ(form.Button1, nullptr);
        }
    }
}

} // namespace
} // namespace loomvane::test
