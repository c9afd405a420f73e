/*
 * Checks that the layout reader takes a whole number up to the exact ends of a setting's type and
 * refuses the next one beyond, rather than wrapping it. Each row is put into a small layout text,
 * read into a TTestForm, and then either read back through Qt's property system or matched against
 * the error message. The component classes must be registered before a layout is read.
 */
#include "printers.h"
#include "read_error.h"
#include "test_components.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace loomvane;

namespace loomvane::test {
namespace {

// A whole number at either end of its setting's type, or one beyond it.
struct IntegerEnd
{
    friend void PrintTo(const IntegerEnd& row, std::ostream* out) { *out << row.name; }
    const char* name;
    const char* setting; // a setting of Gauge1, through sub-objects
    // Wide enough to hold one beyond either end of the 32-bit types, signed and unsigned.
    qint64 value;
    bool fits;
};

class LayoutReaderIntegerEnds : public testing::TestWithParam<IntegerEnd>
{
protected:
    void SetUp() override { registerTestComponents(); }
};

// The setting as it now holds, read through the same path.
qint64 settingOf(QObject* object, const QString& path)
{
    // For "Legend.Frame.Width" the loop steps through the objects Legend and Frame, and Width is
    // read from the last one. If a step yields no object the loop ends and -1 is returned.
    const QStringList parts = path.split(u'.');
    for (qsizetype i = 0; object && i + 1 < parts.size(); ++i)
        object = object->property(parts[i].toLatin1()).value<QObject*>();
    return object ? object->property(parts.last().toLatin1()).toLongLong() : -1;
}

TEST_P(LayoutReaderIntegerEnds, TakeTheTypesEndsAndRefuseOneBeyond)
{
    const IntegerEnd& row = GetParam();
    TTestForm form;
    const QByteArray layout = "object F: TTestForm\n  object Gauge1: TGauge\n    " +
                              QByteArray(row.setting) + " = " + QByteArray::number(row.value) +
                              "\n  end\nend\n";
    if (row.fits) {
        ASSERT_EQ(readError(form, layout), QStringLiteral("(read)"));
        EXPECT_EQ(settingOf(form.Gauge1, QString::fromLatin1(row.setting)), row.value);
    } else {
        // The message repeats the number and the whole dotted path as the layout wrote them.
        EXPECT_EQ(readError(form, layout), QStringLiteral("line 3: %1 is out of range for '%2'")
                                               .arg(row.value)
                                               .arg(QString::fromLatin1(row.setting)));
    }
}

// Each refused row lies one step outside an accepted one: Small takes 32767 but not 32768. Tiny
// must refuse -1, which would become 65535 if it were simply converted.
INSTANTIATE_TEST_SUITE_P(
    Ends, LayoutReaderIntegerEnds,
    testing::Values(IntegerEnd{"ShortHighest", "Small", 32767, true},
                    IntegerEnd{"ShortLowest", "Small", -32768, true},
                    IntegerEnd{"ShortAboveHighest", "Small", 32768, false},
                    IntegerEnd{"ShortBelowLowest", "Small", -32769, false},
                    IntegerEnd{"UnsignedShortHighest", "Tiny", 65535, true},
                    IntegerEnd{"UnsignedShortLowest", "Tiny", 0, true},
                    IntegerEnd{"UnsignedShortAboveHighest", "Tiny", 65536, false},
                    IntegerEnd{"UnsignedShortBelowLowest", "Tiny", -1, false},
                    IntegerEnd{"IntHighest", "Legend.Frame.Width", 2147483647, true},
                    IntegerEnd{"IntLowest", "Legend.Frame.Width", -2147483648LL, true},
                    IntegerEnd{"IntAboveHighest", "Legend.Frame.Width", 2147483648LL, false},
                    IntegerEnd{"IntBelowLowest", "Legend.Frame.Width", -2147483649LL, false},
                    IntegerEnd{"UnsignedHighest", "Count", 4294967295LL, true},
                    IntegerEnd{"UnsignedAboveHighest", "Count", 4294967296LL, false}),
    test::rowName<IntegerEnd>);

// The items of a list of whole numbers have the same ends as a single one.
TEST(LayoutReaderIntegerList, ItemsTakeTheEndsOfIntAndRefuseOneBeyond)
{
    registerTestComponents();
    TTestForm form;
    readLayout(form, "object F: TTestForm\n  object Gauge1: TGauge\n    Margins = (2147483647 "
                     "-2147483648)\n  end\nend\n");
    // 2147483648 does not fit int, so the lowest int is written as a subtraction that stays within
    // int.
    EXPECT_EQ(form.Gauge1->Margins, (QList<int>{2147483647, -2147483647 - 1}));
    TTestForm other;
    // The first item is valid, so the error shows that later items are checked too.
    EXPECT_EQ(readError(other, "object F: TTestForm\n  object Gauge1: TGauge\n    Margins = (0 "
                               "-2147483649)\n  end\nend\n"),
              QStringLiteral("line 3: -2147483649 is out of range for 'Margins'"));
}

} // namespace
} // namespace loomvane::test
