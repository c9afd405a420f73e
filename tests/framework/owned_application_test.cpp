/*
 * Checks the life of a TApplication that creates Qt's application object: what Qt is told of the
 * command line, where an exception from event delivery ends up, and what is left afterwards. Each
 * test makes its own TApplication on the stack, and it must be gone before the next, as Qt allows
 * one application object at a time.
 */
#include "framework/application/application.h"
#include "framework/exceptions/exceptions.h"
#include "printers.h"
#include "tests/support/error_box.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

// The application object when it makes the process's QApplication itself, as the program
// does: this program has its own main() and no QApplication of its own.

namespace loomvane {
namespace {

class ThrowingObject : public QObject
{
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw Exception(QStringLiteral("thrown in event delivery"));
        // Other events keep their normal handling.
        return QObject::event(event);
    }
};

TEST(OwnedApplication, QtGetsNoneOfTheCommandLine)
{
    TApplication app;
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    EXPECT_EQ(QCoreApplication::arguments().size(), 1);
    EXPECT_TRUE(QCoreApplication::arguments().value(0).endsWith(
        QStringLiteral("framework_owned_app_tests")));
    EXPECT_EQ(app.title(), QStringLiteral("framework_owned_app_tests"));
}

TEST(OwnedApplication, LastNetShowsWhatEscapesEventDelivery)
{
    TApplication app;
    ThrowingObject object;
    // The queue owns the event and delivers it once qWaitFor runs events, so the throw happens
    // inside delivery and not in the test body.
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loomvane::test::openErrorBox() != nullptr; }));
    // The box adds the full stop; the exception's message has none.
    EXPECT_EQ(loomvane::test::openErrorBox()->text(), QStringLiteral("thrown in event delivery."));
}

TEST(OwnedApplication, GoesWithItsQtApplication)
{
    {
        TApplication app;
        EXPECT_EQ(TApplication::instance(), &app);
    }
    EXPECT_EQ(TApplication::instance(), nullptr);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

} // namespace
} // namespace loomvane

int main(int argc, char** argv)
{
    // Qt picks its platform when the application object is made, so this must precede the tests. A
    // value already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
