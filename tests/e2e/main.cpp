#include <QCoreApplication>
#include <gtest/gtest.h>

// The end-to-end tests drive other processes; they need Qt's core only, no display of their own.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
