#include "app/before_qt/scale_factor_check.h"
#include "app/run/program.h"
#include "framework/application/application.h"
#include "framework/exceptions/exceptions.h"
#include "framework/form/form.h"
#include "framework/layout/layout_reader.h"
#include "runtime/random.h"
#include "tests/support/row_name.h"
#include "ui/unit1.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

using namespace loomvane;

namespace loomvane {
namespace {

// Watches for the next modal box for a few seconds, notes its caption and text and presses OK.
struct BoxCatcher
{
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // At 20 ms a try this gives the box about four seconds to appear.
    int triesLeft = 200;
    QObject alive; // the pending check dies with the catcher

    void arm()
    {
        // A modal box runs an event loop of its own, so a timer set beforehand still fires while
        // runProgram waits for the box to be closed.
        QTimer::singleShot(20, &alive, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                if (--triesLeft > 0)
                    arm();
                return;
            }
            // Copied before accept(), since the box may be gone once it is closed.
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->accept();
        });
    }
};

TEST(Program, UnreadableLayoutShowsApplicationErrorAndExitsWithOne)
{
    BoxCatcher catcher;
    catcher.arm();
    const int code = runProgram({[](TApplication& app) {
        TForm* form = app.createForm<TForm>();
        readLayout(*form, "object Form1: TForm\n  object X: TNoSuchClass\n  end\nend\n");
    }});
    EXPECT_EQ(code, 1);
    EXPECT_EQ(catcher.caption, QStringLiteral("Application Error"));
    EXPECT_TRUE(catcher.text.startsWith(QStringLiteral("line 2: "))) << catcher.text.toStdString();
    EXPECT_EQ(catcher.icon, QMessageBox::Critical);
}

TEST(Program, SilentAbortDuringStartUpExitsWithOneAndNoBox)
{
    // If a box did appear, the catcher would close it, so the test would fail on the caption
    // instead of hanging.
    BoxCatcher catcher;
    catcher.arm();
    const int code = runProgram({[](TApplication&) { throw EAbort(QStringLiteral("")); }});
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(catcher.caption.isEmpty()) << catcher.caption.toStdString();
}

TEST(Program, ClosingTheMainWindowEndsWithZero)
{
    const int code = runProgram({[](TApplication& app) {
        TForm1* form = app.createForm<TForm1>();
        // The zero timer fires once the event loop runs, so the window is closed in a running
        // program and not during start-up. The click is handled before close() is called.
        QTimer::singleShot(0, form, [form] {
            form->Button1->click();
            form->close();
        });
    }});
    EXPECT_EQ(code, 0);
}

// Kept outside the test because Qt takes a plain function pointer as message handler, and a lambda
// converts to one only if it captures nothing.
QStringList heardAfterTheRun;

// The run's handling of Qt's messages ends with the run: what Qt says afterwards goes to the
// handler that was there before, as it did before the run.
TEST(Program, QtMessagesAfterTheRunGoWhereTheyWentBefore)
{
    heardAfterTheRun.clear();
    // Installed before the run, so this is the handler the run finds and has to put back.
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            heardAfterTheRun.append(message);
        });
    const int code = runProgram({[](TApplication& app) {
        TForm1* form = app.createForm<TForm1>();
        QTimer::singleShot(0, form, [form] { form->close(); });
    }});
    qWarning("after the run");
    // Puts the earlier handler back, so messages from later tests do not end up in the list.
    qInstallMessageHandler(before);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(heardAfterTheRun.contains(QStringLiteral("after the run")))
        << heardAfterTheRun.join(u'\n').toStdString();
}

// Notes whether the widget it watches was ever shown.
struct ShowWatcher : QObject
{
    bool shown = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Once set it stays set, so a window shown briefly and hidden again still counts.
        shown = shown || event->type() == QEvent::Show;
        return false;
    }
};

class SignalDuringStartUp : public ::testing::TestWithParam<int>
{
};

// A logout or a SIGTERM while the window is being made is kept: the program ends as after a
// close, with 0, and the window is never shown.
TEST_P(SignalDuringStartUp, EndsWithZeroAndNeverShowsTheWindow)
{
    // Both live outside the callback because they are read after runProgram has returned, when the
    // form should be gone.
    ShowWatcher watcher;
    bool destroyed = false;
    const int code = runProgram({[&](TApplication& app) {
        TForm1* form = app.createForm<TForm1>();
        form->installEventFilter(&watcher);
        QObject::connect(form, &QObject::destroyed, [&] { destroyed = true; });
        // raise() returns only after the signal's handler has run, so the signal falls before the
        // end of start-up. With the default action in place it would end the test process itself.
        std::raise(GetParam());
    }});
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(watcher.shown);
    EXPECT_TRUE(destroyed) << "the window was left behind";
}

// Test names must be unique and the last branch takes whatever is left, so a further signal needs
// a branch of its own.
INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringStartUp, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) {
                             return std::string(info.param == SIGTERM  ? "Sigterm"
                                                : info.param == SIGINT ? "Sigint"
                                                                       : "Sighup");
                         });

struct ScaleFactorCase
{
    const char* name;
    const char* value;
    bool kept;
};

class ScaleFactorCheck : public ::testing::TestWithParam<ScaleFactorCase>
{
protected:
    // Runs after a failed check too, so no factor leaks into a later test.
    void TearDown() override { qunsetenv("QT_SCALE_FACTOR"); }
};

// Zero, negative, non-finite factors and those the main window (522 x 362) cannot be shown at,
// under a pixel or past 32767 pixels, are dropped; what Qt itself ignores (not a number) or
// takes sanely is left to it.
TEST_P(ScaleFactorCheck, DropsOnlyNonsense)
{
    qputenv("QT_SCALE_FACTOR", GetParam().value);
    dropNonsenseScaleFactor();
    // A kept value must come back as the same text, not as a number written anew.
    if (GetParam().kept)
        EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), QByteArray(GetParam().value));
    else
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
}

// The upper limit follows from the width: 522 x 62.7 is 32729.4, within 32767, while 522 x 62.8 is
// 32781.6. At 0.0027 the height of 362 shrinks to 0.98, under a pixel, although the width still
// comes to 1.4.
INSTANTIATE_TEST_SUITE_P(Values, ScaleFactorCheck,
                         ::testing::Values(ScaleFactorCase{"Zero", "0", false},
                                           ScaleFactorCase{"NegativeZero", "-0", false},
                                           ScaleFactorCase{"Negative", "-2", false},
                                           ScaleFactorCase{"NotANumber", "nan", false},
                                           ScaleFactorCase{"Infinite", "inf", false},
                                           ScaleFactorCase{"Tiny", "0.0001", false},
                                           ScaleFactorCase{"Subnormal", "1e-320", false},
                                           ScaleFactorCase{"UnderAPixel", "0.0027", false},
                                           ScaleFactorCase{"ControlsUnderAPixel", "0.076", false},
                                           ScaleFactorCase{"SmallestKept", "0.077", true},
                                           ScaleFactorCase{"LargestKept", "62.7", true},
                                           ScaleFactorCase{"PastAnXWindow", "62.8", false},
                                           ScaleFactorCase{"Hundred", "100", false},
                                           ScaleFactorCase{"Two", "2", true},
                                           ScaleFactorCase{"Half", "0.5", true},
                                           ScaleFactorCase{"Text", "big", true}),
                         test::rowName<ScaleFactorCase>);

TEST(Unit1, SecondInitialisationDoesNotSeedAgain)
{
    initializeUnit1();
    Random::instance().setSeed(12345);
    initializeUnit1();
    EXPECT_EQ(Random::instance().state(), 12345u);
    finalizeUnit1();
    finalizeUnit1();
    initializeUnit1();
    EXPECT_NE(Random::instance().state(), 12345u) << "after the clean-up it seeds again";
    finalizeUnit1();
}

} // namespace
} // namespace loomvane
