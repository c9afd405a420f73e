/*
 * Checks that messages and layout captions are looked up for translation under the right context
 * and still read as English when no translation exists. The fixture installs a NotingTranslator
 * before each test and removes it afterwards. A test then provokes a message or reads a layout,
 * compares the text that comes out, and searches the translator's list for the expected pair of
 * context and source text.
 */
#include "framework/application/application.h"
#include "framework/exceptions/exception_report.h"
#include "framework/exceptions/exceptions.h"
#include "printers.h"
#include "read_error.h"
#include "test_components.h"
#include "tests/support/row_name.h"
#include "tests/support/starved_timer.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QTranslator>
#include <functional>
#include <gtest/gtest.h>
#include <new>

namespace loomvane::test {
namespace {

// Translates nothing, but notes every text it is asked for.
class NotingTranslator : public QTranslator
{
public:
    // A null string tells Qt that this translator has no translation, so the source text is used.
    // The last two parameters, the disambiguation and the count, are not noted.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        asked.append({QString::fromUtf8(context), QString::fromUtf8(sourceText)});
        return {};
    }
    // A QTranslator with nothing loaded counts as empty, and installTranslator returns false for
    // an empty one, which would fail the assertion in SetUp.
    bool isEmpty() const override { return false; }

    mutable QList<QPair<QString, QString>> asked;
};

struct Text
{
    const char* name;
    // A function and not a finished string, because the rows are built before SetUp installs the
    // translator, and a lookup made then would not be noted.
    std::function<QString()> produce; // the message the user would be shown
    const char* context;
    const char* source;
    const char* shown;
};

void PrintTo(const Text& row, std::ostream* out)
{
    *out << row.name;
}

QString timerThatCannotStart()
{
    // StarvedTimer starts switched on, so it is turned off before the start that has to fail. If
    // nothing is thrown the result is empty and the row fails on its text.
    StarvedTimer timer;
    timer.setEnabled(false);
    timer.failNextStart();
    try {
        timer.setEnabled(true);
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

QString outOfMemory()
{
    try {
        throw std::bad_alloc();
    } catch (...) {
        return describeCurrentException().message;
    }
}

QString secondApplication()
{
    // Has to be alive while the second one is constructed, since that is what makes the second
    // constructor throw. It is destroyed on return, after the message has been taken.
    TApplication first;
    try {
        TApplication second;
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

QString layoutError(const char* layout)
{
    QObject root;
    return readError(root, layout);
}

// Also used by a TEST_F below, which has no row, so SetUp and TearDown must not call GetParam.
// Each test gets its own fixture object and so begins with an empty list.
class TranslatableText : public ::testing::TestWithParam<Text>
{
protected:
    void SetUp() override { ASSERT_TRUE(QCoreApplication::installTranslator(&translator)); }
    void TearDown() override { QCoreApplication::removeTranslator(&translator); }

    NotingTranslator translator;
};

// Every message goes through translation under its own context, and with no translation it is
// the English text as it always was.
TEST_P(TranslatableText, GoesThroughTranslationAndStaysEnglishWithout)
{
    const Text& row = GetParam();
    const QString shown = row.produce();
    EXPECT_EQ(shown, QString::fromUtf8(row.shown));
    // Searches the list instead of comparing all of it, since producing one message may look up
    // other texts as well.
    EXPECT_TRUE(translator.asked.contains(
        QPair<QString, QString>{QString::fromUtf8(row.context), QString::fromUtf8(row.source)}))
        << row.context << ": " << row.source;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TranslatableText,
    ::testing::Values(
        Text{"TimerThatCannotStart", timerThatCannotStart, "loomvane::TTimer",
             "Not enough timers available", "Not enough timers available"},
        Text{"OutOfMemory", outOfMemory, "ExceptionReport", "Out of memory", "Out of memory"},
        Text{"SecondApplication", secondApplication, "TApplication",
             "There is already an application object", "There is already an application object"},
        Text{"EmptyLayout", [] { return layoutError(""); }, "LayoutParser", "the layout is empty",
             "line 1: the layout is empty"},
        Text{"UnknownClass",
             [] { return layoutError("object A: QObject\n  object B: TNope\n  end\nend\n"); },
             "LayoutReader", "unknown class '%1'", "line 2: unknown class 'TNope'"},
        Text{"NotTrueOrFalse",
             [] {
                 // The root is a TTimer because the layout sets its Enabled property, and 5 is no
                 // boolean. Only the piece "True or False" is looked up under LayoutValues; the
                 // rest of the message is put around it.
                 TTimer timer;
                 return readError(timer, "object Timer1: TTimer\n  Enabled = 5\nend\n");
             },
             "LayoutValues", "True or False", "line 2: 'Enabled' needs True or False"}),
    rowName<Text>);

// The layout's texts go through translation under the form's class name, as a form made with
// Qt's designer does, and stay as written without a translation.
TEST_F(TranslatableText, LayoutCaptionsGoThroughTranslationUnderTheFormsClass)
{
    // Comes before the layout is read, because that layout names TButton and a class the reader
    // does not know is an error, as the UnknownClass row shows.
    registerTestComponents();
    TTestForm form;
    readLayout(form, "object Form1: TTestForm\n  Caption = 'Loomvane'\n"
                     "  object Button1: TButton\n    Caption = 'Start'\n  end\nend\n");
    EXPECT_EQ(form.caption(), QStringLiteral("Loomvane"));
    ASSERT_NE(form.Button1, nullptr);
    EXPECT_EQ(form.Button1->caption(), QStringLiteral("Start"));
    // Both captions are expected under TTestForm, the button's too, and not under TButton.
    for (const char* source : {"Loomvane", "Start"})
        EXPECT_TRUE(translator.asked.contains(
            QPair<QString, QString>{QStringLiteral("TTestForm"), QString::fromUtf8(source)}))
            << source;
}

} // namespace
} // namespace loomvane::test
