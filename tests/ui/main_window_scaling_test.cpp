// The main window on a screen of the desktop's dots per inch (QT_FONT_DPI, set per CTest run):
// the font and the controls follow the scaling rule in device pixels, the window does not.
#include "chart/t_chart.h"
#include "tests/support/main_window.h"

#include <QFontMetrics>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

namespace loomvane {
namespace {

using testing::MainWindow;

struct Screen
{
    int dpi;
    int fontHeight;  // -11 * dpi / 96, rounded
    bool scrollBars; // the scaled controls no longer fit the designed window
};

constexpr Screen screens[] = {
    {72, -8, false}, {96, -11, false}, {120, -14, true}, {144, -17, true}, {192, -22, true},
};

// The row for the dpi this run was started with; the desktop's default is 96.
const Screen* thisScreen()
{
    const int dpi =
        qEnvironmentVariableIsSet("QT_FONT_DPI") ? qEnvironmentVariableIntValue("QT_FONT_DPI") : 96;
    for (const Screen& screen : screens)
        if (screen.dpi == dpi)
            return &screen;
    return nullptr;
}

int scaled(int value, int numerator, int denominator)
{
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

QRect scaled(const QRect& r, int numerator, int denominator)
{
    return {scaled(r.x(), numerator, denominator), scaled(r.y(), numerator, denominator),
            scaled(r.width(), numerator, denominator), scaled(r.height(), numerator, denominator)};
}

class ScaledMainWindow : public MainWindow
{
protected:
    void SetUp() override
    {
        screen = thisScreen();
        ASSERT_NE(screen, nullptr)
            << "no expectations for QT_FONT_DPI=" << qgetenv("QT_FONT_DPI").toStdString();
        MainWindow::SetUp();
    }

    // The height of text in the window's font: at 96 dpi the layout's 13.
    int textHeight() const { return QFontMetrics(form->font()).height(); }

    const Screen* screen = nullptr;
};

TEST_F(ScaledMainWindow, QtDoesNotScaleTheScreenAsWell)
{
    const QScreen* s = form->screen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(qRound(s->logicalDotsPerInchY()), screen->dpi);
    EXPECT_EQ(form->devicePixelRatioF(), 1.0);
}

TEST_F(ScaledMainWindow, FontHeightIsElevenPixelsTimesDpiOver96)
{
    EXPECT_EQ(form->fontSettings()->height(), screen->fontHeight);
    for (const QWidget* control :
         {static_cast<QWidget*>(form->Label1), static_cast<QWidget*>(form->Button1),
          static_cast<QWidget*>(form->Button2)})
        EXPECT_EQ(control->font().pixelSize(), -screen->fontHeight)
            << control->objectName().toStdString();
    if (screen->dpi == 96) {
        EXPECT_EQ(textHeight(), 13);
    }
}

TEST_F(ScaledMainWindow, ControlsScaleByTheTextHeightOverThirteen)
{
    const int text = textHeight();
    EXPECT_EQ(form->Chart1->geometry(), scaled(QRect(8, 8, 497, 273), text, 13));
    EXPECT_EQ(form->Button1->geometry(), scaled(QRect(352, 296, 75, 25), text, 13));
    EXPECT_EQ(form->Button2->geometry(), scaled(QRect(432, 296, 75, 25), text, 13));
    EXPECT_EQ(form->Label1->pos(), QPoint(scaled(8, text, 13), scaled(296, text, 13)));
}

TEST_F(ScaledMainWindow, CreditLineIsTheSizeOfItsText)
{
    const QSize text =
        QFontMetrics(form->Label1->font()).size(Qt::TextSingleLine, form->Label1->text());
    EXPECT_EQ(form->Label1->size(), text);
}

TEST_F(ScaledMainWindow, WindowKeepsItsPlaceAndOuterSize)
{
    EXPECT_EQ(form->frameGeometry(), QRect(192, 168, 522, 362));
}

TEST_F(ScaledMainWindow, ScrollBarsOnlyWhenTheScaledControlsNoLongerFit)
{
    QScrollArea* area = form->scrollArea();
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->size() == form->size(); }));
    QCoreApplication::processEvents(); // the bars are laid out from posted events
    EXPECT_EQ(area->horizontalScrollBar()->isVisible(), screen->scrollBars);
    EXPECT_EQ(area->verticalScrollBar()->isVisible(), screen->scrollBars);
    const QRect extent = form->Button2->geometry();
    EXPECT_EQ(form->clientArea()->size(), QSize(extent.right() + 1, extent.bottom() + 1));
}

} // namespace
} // namespace loomvane
