#include "app/output/lines.h"

#include <QString>
#include <gtest/gtest.h>

namespace loomvane {
namespace {

// A name from the environment goes out byte for byte, also when it is not text in the
// locale's encoding, and a "%1" inside it is not filled in again.
TEST(TextLine, TheArgumentGoesOutAsItCame)
{
    EXPECT_EQ(textLine(QStringLiteral("loomvane: lost the connection to the X display %1; ending"),
                       QByteArray(":7")),
              "loomvane: lost the connection to the X display :7; ending\n");
    EXPECT_EQ(textLine(QStringLiteral("manager (%1) does not answer"), QByteArray("a\xff%1b")),
              "manager (a\xff%1b) does not answer\n");
}

// A text with nothing to fill in, such as a message of Qt's passed on, goes out whole, a "%1"
// in it too.
TEST(TextLine, WithoutAnArgumentTheTextStandsAsItIs)
{
    EXPECT_EQ(textLine(QStringLiteral("no argument")), "no argument\n");
    EXPECT_EQ(textLine(QStringLiteral("QString::arg: Argument missing: %1, 7")),
              "QString::arg: Argument missing: %1, 7\n");
}

} // namespace
} // namespace loomvane
