/*
 * Runs the feed of the shown main window under a German default locale. Tests press Start and
 * Stop, add bars by firing the timer's tick by hand or by letting it run, then read the series,
 * the counter and the timer state. The fixture builds the window first and changes the locale
 * after.
 */
#include "runtime/format_settings.h"
#include "tests/support/main_window.h"
#include "tests/support/timer_state.h"

#include <QApplication>
#include <QRegularExpression>

namespace loomvane {
namespace {

using testing::MainWindow;

class MainWindowFeed : public MainWindow
{
protected:
    // The base SetUp sets the C locale itself, so calling it any later would undo the German one.
    void SetUp() override
    {
        MainWindow::SetUp();
        QLocale::setDefault(userLocale);
        readFormatSettings();
    }

    // A real mouse click, as a user starts and stops the feed.
    void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QLocale userLocale{QLocale::German};
};

TEST_F(MainWindowFeed, StartTicksAndStopThroughTheWindow)
{
    click(form->Button1);
    EXPECT_TRUE(form->Timer1->isEnabled());
    // The ticks add X values 0 to 24 and the series holds 20 bars, so 0 to 4 drop out and 5 to 24
    // stay, while the counter goes on to 25.
    ticks(25);
    std::vector<double> expected;
    for (int x = 5; x < 25; ++x)
        expected.push_back(x);
    EXPECT_EQ(xs(), expected);

    click(form->Button2);
    EXPECT_FALSE(form->Timer1->isEnabled());
    EXPECT_EQ(xs(), expected) << "Stop keeps the bars";
    EXPECT_EQ(form->counter(), 25);

    click(form->Button1);
    EXPECT_EQ(form->Series1->count(), 0);
    ticks(1);
    EXPECT_EQ(xs(), std::vector<double>{0});
}

TEST_F(MainWindowFeed, TheRunningTimerAddsBarsByItself)
{
    form->Timer1->setInterval(5);
    click(form->Button1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return form->Series1->count() >= 3; }, 5000));
    click(form->Button2);
    const int held = form->Series1->count();
    // A stopped timer must not tick: give it ten periods' chance to.
    EXPECT_FALSE(QTest::qWaitFor([&] { return form->Series1->count() != held; }, 50));
    EXPECT_EQ(form->Series1->count(), held);
}

TEST_F(MainWindowFeed, LabelsAreTheClockReadingInTheBarPattern)
{
    click(form->Button1);
    ticks(1);
    const QRegularExpression pattern(QStringLiteral(R"(^\d{4}\.\d\d\.\d\d \d\d:\d\d:\d\d$)"));
    EXPECT_TRUE(pattern.match(form->Series1->bars().at(0).label).hasMatch())
        << form->Series1->bars().at(0).label.toStdString();
}

TEST_F(MainWindowFeed, TimerThatCannotStartShowsTheErrorAfterTheReset)
{
    click(form->Button1);
    ticks(3);
    click(form->Button2);
    // Armed after the first run because one start uses the flag up: set earlier, it would fail the
    // first click instead.
    test::starved(form->Timer1).failNextStart();
    click(form->Button1);

    QMessageBox* box = waitForBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Not enough timers available."));
    EXPECT_EQ(box->windowTitle(), app->title());
    EXPECT_FALSE(box->windowTitle().isEmpty());
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(form->Series1->count(), 0);
    EXPECT_EQ(form->counter(), 0);
    EXPECT_FALSE(form->Timer1->isEnabled());
    dismiss(box);
}

TEST_F(MainWindowFeed, LocaleChangeAnnouncedMidRunChangesOnlyTheNextLabels)
{
    click(form->Button1);
    ticks(1);
    QLocale::setDefault(QLocale(QLocale::Finnish)); // time format "H.mm"
    QEvent change(QEvent::LocaleChange);
    // Setting the default locale sends no event, so the test announces the change itself.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    ticks(1);

    const auto& bars = form->Series1->bars();
    ASSERT_EQ(bars.size(), 2);
    // The date and a space fill indexes 0 to 10, so the time starts at 11 and the date's dots are
    // not counted.
    EXPECT_EQ(bars[0].label.mid(11, 9).count(u':'), 2) << bars[0].label.toStdString();
    EXPECT_EQ(bars[1].label.mid(11, 9).count(u'.'), 2) << bars[1].label.toStdString();
}

TEST_F(MainWindowFeed, StartWhileRunningClearsTheBarsButKeepsThePeriod)
{
    form->Button1->click();
    ticks(3);
    // At least 200 of the 1000 ms must have passed, or a restarted period could not be told from
    // the old one.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return test::remainingTime(*form->Timer1) <= 800; }, 5000));
    const int before = test::remainingTime(*form->Timer1);
    form->Button1->click();
    EXPECT_EQ(form->Series1->count(), 0);
    EXPECT_EQ(form->counter(), 0);
    // A stopped timer reports -1 and would pass the comparison below, so counting is checked
    // first.
    EXPECT_TRUE(test::isCounting(*form->Timer1));
    // A timer started afresh would have about a whole second to go.
    EXPECT_LE(test::remainingTime(*form->Timer1), before);
}

} // namespace
} // namespace loomvane
