/*
 * Checks parseLayout() on its own, from text to a tree of objects, settings and values, without
 * creating any components. One test walks through the tree of a valid layout, a table pairs broken
 * layouts with their exact messages, two tests probe the limits on depth and number of objects,
 * and the last feeds in random damage. Apart from the first, the tests rely on errors arriving as
 * an Exception whose message starts with the line number.
 */
#include "framework/exceptions/exceptions.h"
#include "framework/layout/layout_parser.h"
#include "printers.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <string_view>

using namespace loomvane;

namespace loomvane {
namespace {

using namespace std::literals;

// Folds both outcomes into one string for comparing: the error's message, or "(parsed)" when there
// was none. An exception of another type is not caught here and fails the test.
QString parseError(const QString& text)
{
    try {
        parseLayout(text);
    } catch (const Exception& e) {
        return e.message();
    }
    return QStringLiteral("(parsed)");
}

TEST(LayoutParser, ReadsObjectsSettingsAndEveryKindOfValue)
{
    const LayoutObject root = parseLayout(uR"(object Form1: TForm1
  Left = -192
  Top = +8
  Caption = 'It''s ä'
  Visible = False
  Font.Style = [fsBold, fsItalic]
  Empty = []
  Margins = (15 22
             -15 22)
  Lines = ('a' 'b')   // a comment
  object Chart1: TChart
    object Series1: TBarSeries
      XValues.Order = loAscending
    end
  end
  object Button1: TButton
  end
end
)");
    EXPECT_EQ(root.name, QStringLiteral("Form1"));
    EXPECT_EQ(root.className, QStringLiteral("TForm1"));
    ASSERT_EQ(root.settings.size(), 8u);
    EXPECT_EQ(root.settings[0].value.integer, -192);
    EXPECT_EQ(root.settings[1].value.integer, 8);
    // Two quotes inside a string stand for one.
    EXPECT_EQ(root.settings[2].value.text, QStringLiteral("It's ä"));
    // False stays a plain identifier; the parser gives it no boolean meaning.
    EXPECT_EQ(root.settings[3].value.kind, LayoutValue::Identifier);
    // A dotted name is kept as one path and not split into objects.
    EXPECT_EQ(root.settings[4].path, QStringLiteral("Font.Style"));
    ASSERT_EQ(root.settings[4].value.items.size(), 2u);
    EXPECT_EQ(root.settings[4].value.items[1].text, QStringLiteral("fsItalic"));
    EXPECT_EQ(root.settings[5].value.kind, LayoutValue::Set);
    EXPECT_TRUE(root.settings[5].value.items.empty());
    ASSERT_EQ(root.settings[6].value.items.size(), 4u);
    EXPECT_EQ(root.settings[6].value.items[2].integer, -15);
    EXPECT_EQ(root.settings[6].value.items[2].line, 9);
    EXPECT_EQ(root.settings[7].value.items[1].text, QStringLiteral("b"));
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0].line, 11);
    ASSERT_EQ(root.children[0].children.size(), 1u);
    const LayoutSetting& order = root.children[0].children[0].settings.at(0);
    EXPECT_EQ(order.path, QStringLiteral("XValues.Order"));
    EXPECT_EQ(order.line, 13);
    EXPECT_EQ(root.children[1].name, QStringLiteral("Button1"));
}

struct BadSyntax
{
    friend void PrintTo(const BadSyntax& row, std::ostream* out) { *out << row.name; }
    const char* name;
    // A view with a length can carry a NUL inside the text. The NulCharacter row needs its sv
    // suffix for this, as a plain literal would be cut at the first NUL.
    std::u16string_view text;
    const char* message;
};

class LayoutSyntaxErrors : public testing::TestWithParam<BadSyntax>
{
};

TEST_P(LayoutSyntaxErrors, NameTheLine)
{
    EXPECT_EQ(parseError(QStringView(GetParam().text).toString()),
              QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutSyntaxErrors,
    testing::Values(
        BadSyntax{"Empty", u"", "line 1: the layout is empty"},
        BadSyntax{"OnlyComments", u"// nothing\n\n", "line 3: the layout is empty"},
        BadSyntax{"NoObjectKeyword", u"Form1: TForm1\nend",
                  "line 1: expected 'object', found 'Form1'"},
        BadSyntax{"MissingColon", u"object Form1 TForm1\nend",
                  "line 1: expected ':' after the object name, found 'TForm1'"},
        BadSyntax{"MissingClass", u"object Form1:\nend",
                  "line 2: expected a class name, found 'end'"},
        BadSyntax{"MissingEnd", u"object Form1: TForm1\n  object B: TButton\n  end\n",
                  "line 4: 'end' missing for Form1 (line 1)"},
        BadSyntax{"TextAfterEnd", u"object F: T\nend\nend",
                  "line 3: unexpected 'end' after the last 'end'"},
        BadSyntax{"MissingEquals", u"object F: T\n  Caption 'x'\nend",
                  "line 2: expected '=' after 'Caption', found string"},
        BadSyntax{"MissingValue", u"object F: T\n  Caption =\nend",
                  "line 3: expected a value, found 'end'"},
        BadSyntax{"KeywordAsValue", u"object F: T\n  Caption = object\nend",
                  "line 2: expected a value, found 'object'"},
        BadSyntax{"DanglingDot", u"object F: T\n  Font. = 1\nend",
                  "line 2: expected a setting name after '.', found '='"},
        BadSyntax{"UnterminatedString", u"object F: T\n  Caption = 'abc\nend",
                  "line 2: unterminated string"},
        BadSyntax{"StrayCharacter", u"object F: T\n  Left = 1 %\nend",
                  "line 2: unexpected character '%'"},
        BadSyntax{"NulCharacter", u"object F: T\n  Left\u0000 = 1\nend"sv,
                  "line 2: unexpected character U+0000"},
        BadSyntax{"NonAsciiName", u"object F: T\n  Läft = 1\nend",
                  "line 2: unexpected character U+00E4"},
        BadSyntax{"NumberTooLarge", u"object F: T\n  Left = 99999999999999999999\nend",
                  "line 2: number too large"},
        BadSyntax{"NegativeTooLarge", u"object F: T\n  Left = -99999999999999999999\nend",
                  "line 2: number too large"},
        BadSyntax{"HexIsNoNumber", u"object F: T\n  Left = $FF\nend",
                  "line 2: unexpected character '$'"},
        BadSyntax{"LetterInNumber", u"object F: T\n  Left = 12ab\nend", "line 2: malformed number"},
        BadSyntax{"RealIsNoNumber", u"object F: T\n  Ratio = 0.25\nend",
                  "line 2: malformed number"},
        BadSyntax{"SignWithoutDigits", u"object F: T\n  Left = -x\nend",
                  "line 2: unexpected character '-'"},
        BadSyntax{"UnclosedList", u"object F: T\n  M = (1 2\nend",
                  "line 3: expected a value, found 'end'"},
        BadSyntax{"ListAtEndOfText", u"object F: T\n  M = (1 2\n",
                  "line 3: ')' missing for the list of line 2"},
        BadSyntax{"NestedList", u"object F: T\n  M = ((1))\nend",
                  "line 2: expected a value, found '('"},
        BadSyntax{"NumberInSet", u"object F: T\n  S = [1]\nend",
                  "line 2: expected a name in the set, found number"},
        BadSyntax{"SetWithoutComma", u"object F: T\n  S = [a b]\nend",
                  "line 2: expected ',' or ']' in the set, found 'b'"},
        BadSyntax{"SettingAfterChild", u"object F: T\n  object B: TButton\n  end\n  Left = 1\nend",
                  "line 4: settings of F must come before its nested objects"},
        BadSyntax{"StrayBracket", u"object F: T\n  ]\nend",
                  "line 2: expected a setting, 'object' or 'end', found ']'"}),
    test::rowName<BadSyntax>);

TEST(LayoutParser, LimitsNestingDepth)
{
    // Opens one object per line and then closes them all, so the object at depth n stands on line
    // n.
    const auto nested = [](int depth) {
        QString text;
        for (int i = 0; i < depth; ++i)
            text += QStringLiteral("object O%1: T\n").arg(i);
        for (int i = 0; i < depth; ++i)
            text += QStringLiteral("end\n");
        return text;
    };
    // Exactly the limit must still parse. In the deeper text the first object beyond it is on line
    // MaxLayoutDepth + 1, and the error must name that line.
    EXPECT_EQ(parseError(nested(MaxLayoutDepth)), QStringLiteral("(parsed)"));
    EXPECT_EQ(parseError(nested(100000)),
              QStringLiteral("line %1: objects nested more than %2 deep")
                  .arg(MaxLayoutDepth + 1)
                  .arg(MaxLayoutDepth));
}

TEST(LayoutParser, LimitsNumberOfObjects)
{
    QString text = QStringLiteral("object F: T\n");
    for (int i = 0; i < MaxLayoutObjects; ++i)
        text += QStringLiteral("object B%1: TButton\nend\n").arg(i);
    text += QStringLiteral("end\n");
    EXPECT_EQ(parseError(text), QStringLiteral("line %1: more than %2 objects")
                                    .arg(2 * MaxLayoutObjects)
                                    .arg(MaxLayoutObjects));
}

// Mutations of a valid layout either parse or fail with a line-numbered Exception; nothing
// else may happen (a crash, a hang or another exception fails the test program).
TEST(LayoutParser, SurvivesMutatedInput)
{
    const QByteArray valid = R"(object Form1: TForm1
  Left = 192
  Caption = 'Loomvane'
  Font.Style = [fsBold]
  PrintMargins = (15 22 15 22)
  Title.Text = ('TChart')
  object Chart1: TChart
    object Series1: TBarSeries
      XValues.Order = loAscending
    end
  end
end
)";
    // The fixed seed gives the same mutations on every run, so a failure can be repeated.
    QRandomGenerator random(20240601);
    // Mostly characters that mean something to the parser, so that edits often hit its syntax,
    // plus a NUL and two bytes that are not valid UTF-8 by themselves.
    static const char letters[] = "object end=:.[](),'$-+0123456789abcXYZ_/\n\t \x00\xff\xc3";
    // The length is passed explicitly because the array contains a NUL; only the literal's own
    // terminator is left off.
    const QByteArray alphabet(letters, sizeof letters - 1);
    for (int round = 0; round < 3000; ++round) {
        QByteArray text = valid;
        const int edits = 1 + random.bounded(8);
        for (int e = 0; e < edits; ++e) {
            // The position may be one past the last byte, which lets an insertion append. Removing
            // and overwriting need an existing byte, so they skip that position, which is also the
            // only one when the text is empty.
            const int at = random.bounded(static_cast<int>(text.size()) + 1);
            const char c = alphabet.at(random.bounded(static_cast<int>(alphabet.size())));
            switch (random.bounded(3)) {
            case 0:
                text.insert(at, c);
                break;
            case 1:
                // Takes out one to four bytes; QByteArray::remove stops at the end of the text if
                // fewer are left.
                if (at < text.size())
                    text.remove(at, 1 + random.bounded(4));
                break;
            default:
                if (at < text.size())
                    text[at] = c;
                break;
            }
        }
        try {
            // Edits work on bytes and can leave broken UTF-8, which fromUtf8 turns into
            // replacement characters, so the parser also meets characters outside the alphabet.
            parseLayout(QString::fromUtf8(text));
        } catch (const Exception& e) {
            // The message's start is all that is checked, since the kind of error depends on the
            // random edits.
            ASSERT_TRUE(e.message().startsWith(QStringLiteral("line ")))
                << e.message().toStdString();
        }
    }
}

} // namespace
} // namespace loomvane
