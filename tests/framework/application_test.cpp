/*
 * Runs the application object against a live Qt event loop and checks how exceptions that escape a
 * form's handlers become message boxes. The fixture builds one form from layout text; a test puts
 * a lambda in onCall, which runs whenever a handler is called and may throw, and then clicks a
 * button or lets the timer tick. The box turns up only once events are processed, so a test goes
 * through waitForBox() before reading it and closeBox() before expecting the next. The rest covers
 * title, icon, main form, run() and terminate(), locale changes, and the error box that needs no
 * form.
 */
#include "events.h"
#include "framework/application/application.h"
#include "framework/exceptions/exceptions.h"
#include "framework/layout/layout_reader.h"
#include "printers.h"
#include "runtime/format_settings.h"
#include "test_components.h"
#include "tests/support/error_box.h"
#include "tests/support/starved_timer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace loomvane::test {
namespace {

// The handler names here are the strings that onCall receives and throwIn() compares. The timer
// starts disabled, so nothing ticks until a test enables it; its period of 10 ms keeps the waits
// for ticks short.
const char* const layout = R"(object Form1: TTestForm
  Left = 100
  Top = 100
  Width = 522
  Height = 362
  object Button1: TButton
    Left = 352
    Top = 296
    Width = 75
    Height = 25
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 432
    Top = 296
    Width = 75
    Height = 25
    OnClick = Button2Click
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 10
    OnTimer = Timer1Timer
  end
end
)";

class Application : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before readLayout(), which has to turn class names such as TButton into
        // objects. The form is the first one created, which makes it the main form.
        registerTestComponents();
        form = app.createForm<TTestForm>();
        readLayout(*form, layout);
    }

    void TearDown() override
    {
        // Leave no box behind for the next test.
        if (QMessageBox* box = loomvane::test::openErrorBox())
            box->done(QMessageBox::Ok);
    }

    // A failed ASSERT here leaves only this helper; the calling test carries on. The same holds
    // for closeBox().
    void showAndActivate()
    {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }

    // Handles events until a box is visible, and returns null if none appears within the default
    // timeout of qWaitFor, so callers assert on the result before using it.
    QMessageBox* waitForBox()
    {
        if (!QTest::qWaitFor([&] {
                return loomvane::test::openErrorBox() &&
                       loomvane::test::openErrorBox()->isVisible();
            }))
            return nullptr;
        return loomvane::test::openErrorBox();
    }

    void closeBox(QMessageBox* box)
    {
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        // Compares with the old box rather than with null, because a waiting error may already
        // have opened the next one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return loomvane::test::openErrorBox() != box; }));
    }

    // Replaces any earlier onCall. Both arguments are captured by value because the lambda runs
    // long after this call has returned; handlers with another name run without throwing.
    void throwIn(const QString& handler, std::function<void()> thrower)
    {
        form->onCall = [handler, thrower](const QString& called) {
            if (called == handler)
                thrower();
        };
    }

    TApplication app;
    StarvedTimers starvedTimers; // before the form: its Timer1 can fail to start
    TTestForm* form = nullptr;
};

// The expected title is the name of the test executable, so renaming that target breaks this test.
TEST_F(Application, TitleComesFromTheExecutable)
{
    EXPECT_EQ(app.title(), QStringLiteral("framework_tests"));
    EXPECT_EQ(TApplication::instance(), &app);
}

TEST_F(Application, OnlyOneApplicationObject)
{
    EXPECT_THROW(TApplication second, Exception);
    EXPECT_EQ(TApplication::instance(), &app);
}

TEST_F(Application, FirstFormIsTheMainFormAndHasItsNativeWindow)
{
    TTestForm* second = app.createForm<TTestForm>();
    EXPECT_EQ(app.mainForm(), form);
    EXPECT_NE(second, form);
    EXPECT_TRUE(form->testAttribute(Qt::WA_WState_Created));
}

TEST_F(Application, IconGoesToEveryWindow)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::red);
    app.setIcon(QIcon(picture));
    EXPECT_FALSE(app.icon().isNull());
    // Equal cache keys mean the form shows the application's icon itself, not merely one that
    // looks alike, although the form was created before the icon was set.
    EXPECT_EQ(form->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

TEST_F(Application, RunShowsTheMainFormAndEndsWhenItCloses)
{
    bool shownWhileRunning = false;
    // Queued before run() starts, so it fires inside run()'s loop; loop level 1 shows that run()
    // entered exactly one.
    QTimer::singleShot(0, form, [&] {
        shownWhileRunning = form->isVisible() && QThread::currentThread()->loopLevel() == 1;
        form->close();
    });
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(shownWhileRunning);
    EXPECT_FALSE(form->isVisible());
    // Once run() is over, terminate() leaves any other loop alone.
    QEventLoop after;
    // The code 7 comes from the inner timer alone, so getting it back shows that the loop outlived
    // terminate().
    QTimer::singleShot(0, &after, [&] {
        app.terminate();
        QTimer::singleShot(0, &after, [&] { after.exit(7); });
    });
    EXPECT_EQ(after.exec(), 7);
}

// The absence of a box cannot be waited for, so the second click raises a visible error as a
// marker.
TEST_F(Application, EAbortShowsNothing)
{
    int clicks = 0;
    form->onCall = [&](const QString&) {
        if (++clicks == 1)
            throw EAbort(QStringLiteral("silent"));
        throw Exception(QStringLiteral("second"));
    };
    form->Button1->click();
    form->Button1->click();
    QMessageBox* box = waitForBox();
    ASSERT_NE(box, nullptr);
    // The first box is the second click's: the abort queued nothing before it.
    EXPECT_EQ(box->text(), QStringLiteral("second."));
    closeBox(box);
    test::drainEvents();
    EXPECT_EQ(loomvane::test::openErrorBox(), nullptr);
}

TEST_F(Application, ExceptionInATickShowsAStopBoxWhileTheTimerGoesOn)
{
    throwIn(QStringLiteral("Timer1Timer"), [] { throw Exception(QStringLiteral("Tick 7")); });
    form->Timer1->setEnabled(true);
    QMessageBox* box = waitForBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Tick 7."));
    EXPECT_EQ(box->windowTitle(), app.title());
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activeModalWidget(), box);

    const qsizetype ticks = form->calls.size();
    // The count can grow only if a call is logged before onCall throws, so five more entries mean
    // five more failures while the box is open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->calls.size() >= ticks + 5; }));
    // Each of those ticks failed the same way; they did not pile up boxes.
    EXPECT_EQ(loomvane::test::openErrorBox(), box);
    // The timer goes off first; a tick after the box has closed would raise the same error again
    // and open a new one.
    form->Timer1->setEnabled(false);
    closeBox(box);
}

struct Thrown
{
    friend void PrintTo(const Thrown& row, std::ostream* out) { *out << row.name; }
    const char* name;
    std::function<void()> thrower;
    const char* text;
};

class ApplicationShows : public Application, public testing::WithParamInterface<Thrown>
{
};

TEST_P(ApplicationShows, TheMessageOfWhatTheHandlerThrew)
{
    throwIn(QStringLiteral("Button1Click"), GetParam().thrower);
    form->Button1->click();
    QMessageBox* box = waitForBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QString::fromUtf8(GetParam().text));
    closeBox(box);
}

// A full stop is added when the last character sorts above '.': "Why?" ends in '?' (0x3F, above
// 0x2E) and becomes "Why?.", while "Disk full!" ends in '!' (0x21) and stays as it is. The markup
// row must come out literally, tags included.
INSTANTIATE_TEST_SUITE_P(
    Exceptions, ApplicationShows,
    testing::Values(
        Thrown{"Own", [] { throw Exception(QStringLiteral("Why?")); }, "Why?."},
        Thrown{"Standard", [] { throw std::runtime_error("Disk full!"); }, "Disk full!"},
        Thrown{"OutOfMemory", [] { throw std::bad_alloc(); }, "Out of memory."},
        Thrown{"Unknown", [] { throw 3; }, "Unknown exception."},
        Thrown{"Markup", [] { throw Exception(QStringLiteral("<b>x</b>")); }, "<b>x</b>."}),
    test::rowName<Thrown>);

TEST_F(Application, TimerThatCannotStartShowsNotEnoughTimersAvailable)
{
    // The timer is enabled inside a button's handler, so the failure to start travels the same way
    // as any other exception from a handler.
    form->onCall = [&](const QString&) { form->Timer1->setEnabled(true); };
    starved(form->Timer1).failNextStart();
    form->Button1->click();
    QMessageBox* box = waitForBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Not enough timers available."));
    EXPECT_FALSE(form->Timer1->isEnabled());
    closeBox(box);
}

TEST_F(Application, BoxBlocksInputToTheWindows)
{
    showAndActivate();
    const QPoint onButton1 = form->Button1->mapTo(form, form->Button1->rect().center());
    throwIn(QStringLiteral("Button2Click"), [] { throw Exception(QStringLiteral("x")); });
    form->Button2->click();
    QMessageBox* box = waitForBox();
    ASSERT_NE(box, nullptr);
    form->calls.clear();
    // Sent to the native window, because a direct click() on the button would bypass the modal
    // blocking under test.
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, onButton1);
    EXPECT_TRUE(form->calls.isEmpty());
    closeBox(box);
    // The box may stop counting as open before the modal block is lifted, and a click in between
    // would be lost.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::modalWindow() == nullptr; }));
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, onButton1);
    EXPECT_EQ(form->calls, QStringList{QStringLiteral("Button1Click(Button1)")});
}

TEST_F(Application, FocusComesBackToTheWindowAndControlThatHadIt)
{
    showAndActivate();
    form->Button2->setFocus();
    throwIn(QStringLiteral("Button2Click"), [] { throw Exception(QStringLiteral("x")); });
    // Space presses whichever control has the focus, so the error arises only if Button2 really
    // has it.
    QTest::keyClick(form->windowHandle(), Qt::Key_Space);
    QMessageBox* box = waitForBox();
    ASSERT_NE(box, nullptr);
    // Without this wait the focus might never have left the form, and the final check would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }));
    closeBox(box);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return QApplication::activeWindow() == form && QApplication::focusWidget() == form->Button2;
    }));
}

TEST_F(Application, SecondErrorWaitsForTheFirstBoxAndRepeatsAreDropped)
{
    QStringList messages{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("first"),
                         QStringLiteral("second")};
    form->onCall = [&](const QString&) { throw Exception(messages.takeFirst()); };
    // All four clicks come before the test handles events, so no box closes in between: "first"
    // and "second" are taken up, and clicks three and four repeat errors still pending and are
    // dropped.
    for (int i = 0; i < 4; ++i)
        form->Button1->click();
    QMessageBox* first = waitForBox();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), QStringLiteral("first."));
    closeBox(first);
    QMessageBox* second = waitForBox();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), QStringLiteral("second."));
    closeBox(second);
    test::drainEvents();
    EXPECT_EQ(loomvane::test::openErrorBox(), nullptr);
}

TEST_F(Application, LocaleChangeReadsTheFormatSettingsAgain)
{
    // German and Finnish differ in their time separator, ':' against '.', so the separator tells
    // which locale was read last. Changing the default locale alone leaves the settings as they
    // were.
    QLocale::setDefault(QLocale(QLocale::German)); // time format "HH:mm"
    readFormatSettings();
    QLocale::setDefault(QLocale(QLocale::Finnish)); // time format "H.mm"
    QEvent change(QEvent::LocaleChange);
    // The event sent to a widget is not the system's announcement.
    QCoreApplication::sendEvent(form, &change);
    EXPECT_EQ(formatSettings().timeSeparator, QStringLiteral(":"));
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    EXPECT_EQ(formatSettings().timeSeparator, QStringLiteral("."));
    // The default locale and the format settings outlive this test, so both are put back for the
    // tests that follow.
    QLocale::setDefault(QLocale::system());
    readFormatSettings();
}

TEST(ApplicationError, BoxIsCaptionedApplicationError)
{
    QString caption;
    QString text;
    // showApplicationError() returns only after its box is closed, so a timer firing in the box's
    // own loop has to read it and press OK. Ticks that find no box do nothing, and the same timer
    // serves both calls.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    poll.start(10);
    // The full-stop rule holds here too: "'" is below '.', so nothing is appended.
    showApplicationError(QStringLiteral("line 3: unknown class 'TNope'"));
    EXPECT_EQ(caption, QStringLiteral("Application Error"));
    EXPECT_EQ(text, QStringLiteral("line 3: unknown class 'TNope'"));
    showApplicationError(QStringLiteral("Out of memory"));
    EXPECT_EQ(text, QStringLiteral("Out of memory."));
}

} // namespace
} // namespace loomvane::test
