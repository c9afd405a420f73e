#pragma once

#include "chart/model/t_bar_series.h"
#include "framework/application/application.h"
#include "runtime/clock.h"
#include "runtime/format_settings.h"
#include "tests/support/error_box.h"
#include "tests/support/observed_form1.h"
#include "tests/support/starved_timer.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace loomvane::testing {

// The real main window, made by the program's one application object (application_test_main.cpp)
// shown as start-up shows it, with helpers to drive it and read the error box.
class MainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        readFormatSettings();
        app = TApplication::instance();
        ASSERT_NE(app, nullptr) << "the test program makes the application object first";
        form = makeForm();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }

    void TearDown() override
    {
        // Boxes left open (or waiting) by a failed check must not reach the next test.
        for (int i = 0; i < 100; ++i) {
            QCoreApplication::processEvents();
            QMessageBox* box = loomvane::test::openErrorBox();
            if (!box)
                break;
            box->button(QMessageBox::Ok)->click();
        }
        app->destroyForms();
        QLocale::setDefault(QLocale::system());
        readFormatSettings();
    }

    virtual test::ObservedForm1* makeForm() { return app->createForm<test::ObservedForm1>(); }

    void start() { form->Button1->click(); }
    void stop() { form->Button2->click(); }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            form->Timer1->tick();
    }

    std::vector<double> xs() const
    {
        std::vector<double> out;
        for (const auto& bar : form->Series1->bars())
            out.push_back(bar.x);
        return out;
    }

    // The X values from..to, as the series should hold them.
    static std::vector<double> range(int from, int to)
    {
        std::vector<double> out;
        for (int x = from; x <= to; ++x)
            out.push_back(x);
        return out;
    }

    // What a run of n ticks since Start leaves: the last min(n, 20) bars.
    static std::vector<double> heldAfter(int n) { return range(std::max(0, n - 20), n - 1); }

    // The error box once it is open, or null when none opened in time.
    QMessageBox* waitForBox()
    {
        return QTest::qWaitFor([&] { return loomvane::test::openErrorBox() != nullptr; })
                   ? loomvane::test::openErrorBox()
                   : nullptr;
    }

    // Presses OK and waits until that box has gone.
    void dismiss(QMessageBox* box)
    {
        ASSERT_NE(box, nullptr);
        QPointer<QMessageBox> guard(box);
        box->button(QMessageBox::Ok)->click();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return loomvane::test::openErrorBox() != guard.data(); }));
    }

    // Handles events until no error box shows up (nor is waiting to).
    bool noBoxFollows()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return loomvane::test::openErrorBox() == nullptr;
    }

    test::StarvedTimers starvedTimers; // before the form: its Timer1 can be made to fail to start
    TApplication* app = nullptr;
    test::ObservedForm1* form = nullptr;
};

} // namespace loomvane::testing
