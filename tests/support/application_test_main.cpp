#include "framework/application/application.h"

#include <gtest/gtest.h>

// As at start-up: the application object comes first and makes the Qt application, with the
// last net for exceptions that escape event delivery. Every test's window is its form.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    loomvane::TApplication app;
    return RUN_ALL_TESTS();
}
