// The program's icon: an image at each size from the resources, and the full set handed to the
// windows only once the first one has painted.
#include "framework/application/application.h"
#include "ui/program_icon.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

namespace loomvane {
namespace {

class ProgramIconSize : public ::testing::TestWithParam<int>
{
};

TEST_P(ProgramIconSize, HasAnOpaqueImageOfExactlyThatSize)
{
    const QSize size(GetParam(), GetParam());
    const QIcon icon = programIcon();
    EXPECT_TRUE(icon.availableSizes().contains(size));
    const QImage image = icon.pixmap(size).toImage();
    ASSERT_EQ(image.size(), size);
    // The middle of the picture is its opaque panel.
    EXPECT_EQ(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramIconSize, ::testing::ValuesIn(programIconSizes()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Px" + std::to_string(info.param);
                         });

TEST(SetProgramIcon, GivesThe32PxImageFirstAndEverySizeAfterTheFirstPaint)
{
    TApplication& app = *TApplication::instance();
    setProgramIcon(app);
    const QList<QSize> first{QSize(32, 32)};
    EXPECT_EQ(app.icon().availableSizes(), first);
    EXPECT_EQ(QApplication::windowIcon().availableSizes(), first);

    QWidget window;
    window.resize(120, 80);
    window.show();
    const QList<QSize> all = programIcon().availableSizes();
    ASSERT_EQ(all.size(), 7);
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.icon().availableSizes() == all; }, 5000))
        << "the full icon never followed the first paint";
    EXPECT_EQ(window.windowIcon().availableSizes(), all);
}

} // namespace
} // namespace loomvane
