/*
 * Checks the program's window as a form read from its layout: its opening geometry, when scroll
 * bars come, and how colours, fonts and screen scaling reach its controls. The fixture builds a
 * form, a test acts on it, and the result is compared with designed numbers, with places read
 * beforehand or with values worked out by the scaled helpers. Tests that depend on showing or
 * resizing call showAndWait first and let events run before they read the result. The scaling
 * tests work on a form that was never shown.
 */
#include "chart/t_chart.h"
#include "events.h"
#include "framework/form/form_scaling.h"
#include "printers.h"
#include "tests/support/observed_form1.h"
#include "ui/unit1.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using namespace loomvane;

namespace loomvane::test {
namespace {

// GoogleTest makes a new fixture object for each test, so a size, font or scale set on the form
// ends with that test. The application's palette is shared and has to be put back by hand.
class Form : public testing::Test
{
protected:
    void showAndWait()
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Places are mapped to the window, not to the parent, so a shift of the content area shows up
    // as well as a moved control. The fixed order lets two results be compared as whole vectors.
    std::vector<QRect> controlPlaces() const
    {
        std::vector<QRect> places;
        for (QWidget* w :
             {static_cast<QWidget*>(form.Label1), static_cast<QWidget*>(form.Chart1),
              static_cast<QWidget*>(form.Button1), static_cast<QWidget*>(form.Button2)})
            places.emplace_back(w->mapTo(&form, QPoint(0, 0)), w->size());
        return places;
    }

    // The program's window, from the layout it compiles in: controls whose right edge is 507
    // and bottom edge 321.
    ObservedForm1 form;
};

TEST_F(Form, OpensAtItsDesignedPlaceWithItsDesignedOuterSize)
{
    showAndWait();
    // The offscreen platform draws no frame, so the outer size is the client size.
    EXPECT_EQ(form.frameGeometry(), QRect(192, 168, 522, 362));
    // The form's own properties must agree with what Qt reports for the frame.
    EXPECT_EQ(QRect(form.left(), form.top(), form.outerWidth(), form.outerHeight()),
              QRect(192, 168, 522, 362));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Loomvane"));
}

TEST_F(Form, HasASizeableFrameWithWindowMenuMinimiseAndMaximise)
{
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(form.isWindow());
    for (const Qt::WindowType hint :
         {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        EXPECT_TRUE(flags.testFlag(hint)) << hint;
    // This flag would take away the resizable border.
    EXPECT_FALSE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
}

TEST_F(Form, ContentIsAsLargeAsTheControlsExtent)
{
    // Button2 decides both extents: 432 + 75 = 507 and 296 + 25 = 321. The chart ends short of
    // that, at 8 + 497 = 505 and 8 + 273 = 281.
    EXPECT_EQ(form.clientArea()->size(), QSize(507, 321));
    EXPECT_EQ(form.Button2->geometry(), QRect(432, 296, 75, 25));
}

struct ClientCase
{
    friend void PrintTo(const ClientCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    QSize client;
    bool horizontal;
    bool vertical;
};

class FormScrollBars : public Form, public testing::WithParamInterface<ClientCase>
{
};

TEST_P(FormScrollBars, AppearOnlyWhenTheClientAreaIsSmallerThanTheControls)
{
    showAndWait();
    form.resize(GetParam().client);
    const QScrollArea& scroll = *form.scrollArea();
    // The resize reaches the scroll area through its layout, so the bars mean nothing until it has
    // taken the new size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll.size() == GetParam().client; }));
    drainEvents(); // the scroll area lays out its bars from posted events
    EXPECT_EQ(scroll.horizontalScrollBar()->isVisible(), GetParam().horizontal);
    EXPECT_EQ(scroll.verticalScrollBar()->isVisible(), GetParam().vertical);
}

// The one-pixel cases leave ample room in the other direction (500 against 321, 700 against 507),
// so the thickness of the bar that appears can't call up the second one.
INSTANTIATE_TEST_SUITE_P(Sizes, FormScrollBars,
                         testing::Values(ClientCase{"Designed", {522, 362}, false, false},
                                         ClientCase{"Exact", {507, 321}, false, false},
                                         ClientCase{"Large", {1200, 900}, false, false},
                                         ClientCase{"OneNarrower", {506, 500}, true, false},
                                         ClientCase{"OneLower", {700, 320}, false, true},
                                         ClientCase{"Small", {300, 200}, true, true}),
                         test::rowName<ClientCase>);

TEST_F(Form, ContentScrollsAndTheControlsKeepTheirPlacesInIt)
{
    showAndWait();
    form.resize(300, 200);
    QScrollBar& bar = *form.scrollArea()->horizontalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.isVisible(); }));
    drainEvents();
    // The range is the part of the content that doesn't fit, so at the maximum the content's right
    // edge meets the viewport's.
    EXPECT_EQ(bar.maximum(), 507 - form.scrollArea()->viewport()->width());
    bar.setValue(bar.maximum());
    // Scrolling moves the content widget to a negative x; the controls keep their geometry because
    // it is relative to that widget.
    EXPECT_EQ(form.clientArea()->x(), -bar.maximum());
    EXPECT_EQ(form.Button2->geometry(), QRect(432, 296, 75, 25));
}

TEST_F(Form, NothingMovesOrStretchesWhenTheWindowIsEnlargedOrMaximised)
{
    showAndWait();
    const std::vector<QRect> before = controlPlaces();
    form.resize(1200, 900);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.scrollArea()->size() == QSize(1200, 900); }));
    EXPECT_EQ(controlPlaces(), before);
    form.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isMaximized(); }));
    EXPECT_EQ(controlPlaces(), before);
}

TEST_F(Form, SystemColoursAreRolesThatFollowTheDesktopPalette)
{
    EXPECT_EQ(form.backgroundRole(), QPalette::Window);
    EXPECT_TRUE(form.autoFillBackground());
    const QPalette original = QApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(dark); // reaches the widgets through posted events
    // EXPECT rather than ASSERT, here and below: a fatal failure would leave the test before the
    // palette is restored, and later tests in the process would run with the dark one.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form.palette().color(QPalette::Window) == QColor(30, 30, 30); }));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return form.Label1->palette().color(QPalette::WindowText) == QColor(230, 230, 230);
    }));
    QApplication::setPalette(original);
    drainEvents();
}

TEST_F(Form, FixedColoursAreSetOnTheFormAndInheritedByItsControls)
{
    // The low byte is blue and the high byte red, as the two expectations show.
    form.setColor(TColor::fromRgb(0x0000ff));
    form.fontSettings()->setColor(TColor::fromRgb(0xff0000));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::blue));
    EXPECT_EQ(form.Label1->palette().color(QPalette::WindowText), QColor(Qt::red));
    form.setColor(TColor::fromRole(QPalette::Base));
    EXPECT_EQ(form.backgroundRole(), QPalette::Base);
}

TEST_F(Form, MissingFontFallsBackToTheSystemSansSerifAtElevenPixels)
{
    // With this font installed the fallback wouldn't be used and the test would prove nothing.
    ASSERT_FALSE(QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif")));
    const QFont font = form.Button1->font();
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_EQ(font.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_FALSE(font.bold());

    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    // Only the form's font settings change, yet the button's font must follow.
    form.fontSettings()->setName(installed);
    EXPECT_EQ(form.Button1->font().family(), installed);
}

TEST_F(Form, ScaledAtTheDesignedDpiChangesNothing)
{
    const std::vector<QRect> before = controlPlaces();
    form.scaleTo(96);
    EXPECT_EQ(form.fontSettings()->height(), -11);
    EXPECT_EQ(controlPlaces(), before);
}

// value * numerator / denominator rounded to the nearest whole number, halves away from 0.
int scaled(int value, int numerator, int denominator)
{
    // The product is taken in double, so nothing is truncated before rounding: 75 * 16 / 13 = 92.3
    // gives 92.
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// Position and size are rounded separately, so the right edge may differ from a scaled right edge.
// For x 352 and width 75 at 16/13 it is 433 + 92 = 525, while 427 scaled at once gives 526.
QRect scaled(const QRect& r, int numerator, int denominator)
{
    return {scaled(r.x(), numerator, denominator), scaled(r.y(), numerator, denominator),
            scaled(r.width(), numerator, denominator), scaled(r.height(), numerator, denominator)};
}

QSize textSize(const QLabel& label)
{
    return QFontMetrics(label.font()).size(Qt::TextSingleLine, label.text());
}

struct DpiCase
{
    const char* name;
    int dpi;
    int fontHeight; // -11 * dpi / 96, rounded
};

class FormScaled : public Form, public testing::WithParamInterface<DpiCase>
{
};

TEST_P(FormScaled, FontAndControlsFollowTheTextHeightAndTheWindowStays)
{
    const QRect window = form.frameGeometry();
    form.scaleTo(GetParam().dpi);
    EXPECT_EQ(form.fontSettings()->height(), GetParam().fontHeight);
    EXPECT_EQ(form.pixelsPerInch(), GetParam().dpi);
    // Controls scale by the measured height of the new font over the layout's 13, not by the dpi
    // ratio, so the expected places depend on the font in use.
    const int text = QFontMetrics(form.font()).height();
    ASSERT_NE(text, 13) << "the rule would scale nothing";
    EXPECT_EQ(form.Chart1->geometry(), scaled(QRect(8, 8, 497, 273), text, 13));
    EXPECT_EQ(form.Button1->geometry(), scaled(QRect(352, 296, 75, 25), text, 13));
    EXPECT_EQ(form.Button2->geometry(), scaled(QRect(432, 296, 75, 25), text, 13));
    // The label's place scales; its size stays that of its text in the new font.
    EXPECT_EQ(form.Label1->pos(), scaled(QRect(8, 296, 0, 0), text, 13).topLeft());
    EXPECT_EQ(form.Label1->size(), textSize(*form.Label1));
    EXPECT_EQ(form.Label1->font().pixelSize(), -GetParam().fontHeight);
    // QRect::right() and bottom() are the last pixel inside, hence the + 1. Button2 still sets the
    // extent after scaling.
    EXPECT_EQ(form.clientArea()->size(),
              QSize(form.Button2->geometry().right() + 1, form.Button2->geometry().bottom() + 1));
    EXPECT_EQ(form.frameGeometry(), window);
    // Scaled once: asking again for the same screen does nothing more.
    const QRect once = form.Button2->geometry();
    form.scaleTo(GetParam().dpi);
    EXPECT_EQ(form.Button2->geometry(), once);
}

// 144 is the rounding case: -11 * 144 / 96 = -16.5, which goes away from 0 to -17. 120 gives
// -13.75, so -14.
INSTANTIATE_TEST_SUITE_P(Screens, FormScaled,
                         testing::Values(DpiCase{"Dpi72", 72, -8}, DpiCase{"Dpi120", 120, -14},
                                         DpiCase{"Dpi144", 144, -17}, DpiCase{"Dpi192", 192, -22}),
                         test::rowName<DpiCase>);

TEST_F(Form, ControlsScaleByTheNewTextHeightOverTheLayoutsTextHeight)
{
    // This must be set before scaleTo, which divides by it: a new text height of 20 would double
    // every place.
    form.setTextHeight(10); // as if the layout had been made with a smaller font
    form.scaleTo(144);
    const int text = QFontMetrics(form.font()).height();
    EXPECT_EQ(form.Button2->geometry(), scaled(QRect(432, 296, 75, 25), text, 10));
}

TEST_F(Form, TextOfTheLayoutsHeightScalesNoControl)
{
    // The font is set to its later height only to measure it. It must be back at -11 before
    // scaling, since scaleTo starts from the current height and would otherwise go past -17.
    form.fontSettings()->setHeight(-17);
    form.setTextHeight(QFontMetrics(form.font()).height());
    form.fontSettings()->setHeight(-11);
    form.scaleTo(144); // -17 again: the text is as high as the layout was made for
    EXPECT_EQ(form.fontSettings()->height(), -17);
    EXPECT_EQ(form.Button2->geometry(), QRect(432, 296, 75, 25));
    EXPECT_EQ(form.Chart1->geometry(), QRect(8, 8, 497, 273));
}

TEST_F(Form, NotScaledKeepsEverything)
{
    // 144 differs from the designed 96, so only this switch can keep the font and the places
    // unchanged.
    form.setScaled(false);
    const std::vector<QRect> before = controlPlaces();
    form.scaleTo(144);
    EXPECT_EQ(form.fontSettings()->height(), -11);
    EXPECT_EQ(controlPlaces(), before);
}

TEST_F(Form, ClosingAsksNothingAndHidesTheWindow)
{
    showAndWait();
    // close() returns true only when the close event was accepted, and it would not return while a
    // modal question was open.
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace loomvane::test
