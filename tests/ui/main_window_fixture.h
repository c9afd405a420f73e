#pragma once

#include "framework/application.h"
#include "ui/unit1.h"

#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace loomvane::testing {

// The real main window, made the way start-up makes it, shown and active.
class MainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        application = std::make_unique<TApplication>();
        application->setTitle(QStringLiteral("loomvane"));
        form = application->createForm<TForm1>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    void TearDown() override { application.reset(); }

    // The error box, once it is open (or null after the timeout).
    QMessageBox* waitForBox()
    {
        [[maybe_unused]] const bool opened =
            QTest::qWaitFor([this] { return application->currentMessageBox() != nullptr; }, 5000);
        return application->currentMessageBox();
    }

    QPoint centreOf(const QWidget* w) const { return w->rect().center(); }

    std::unique_ptr<TApplication> application;
    TForm1* form = nullptr;
};

} // namespace loomvane::testing
