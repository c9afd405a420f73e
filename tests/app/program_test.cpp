#include "app/program.h"
#include "framework/application.h"
#include "framework/exceptions.h"
#include "framework/form.h"
#include "runtime/random.h"
#include "ui/unit1.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace loomvane {
namespace {

// Watches for the next modal box for a few seconds, notes its caption and text and presses OK.
struct BoxCatcher
{
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int triesLeft = 200;
    QObject alive; // the pending check dies with the catcher

    void arm()
    {
        QTimer::singleShot(20, &alive, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                if (--triesLeft > 0)
                    arm();
                return;
            }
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
        form->readLayout("object Form1: TForm\n  object X: TNoSuchClass\n  end\nend\n");
    }});
    EXPECT_EQ(code, 1);
    EXPECT_EQ(catcher.caption, QStringLiteral("Application Error"));
    EXPECT_TRUE(catcher.text.startsWith(QStringLiteral("line 2: "))) << catcher.text.toStdString();
    EXPECT_EQ(catcher.icon, QMessageBox::Critical);
}

TEST(Program, SilentAbortDuringStartUpExitsWithOneAndNoBox)
{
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
        QTimer::singleShot(0, form, [form] {
            form->Button1->click();
            form->close();
        });
    }});
    EXPECT_EQ(code, 0);
}

TEST(Unit1, SecondInitialisationDoesNotSeedAgain)
{
    initializeUnit1();
    Random::instance().setSeed(12345);
    initializeUnit1();
    EXPECT_EQ(Random::instance().seed(), 12345u);
    finalizeUnit1();
    finalizeUnit1();
    initializeUnit1();
    EXPECT_NE(Random::instance().seed(), 12345u) << "after the clean-up it seeds again";
    finalizeUnit1();
}

} // namespace
} // namespace loomvane
