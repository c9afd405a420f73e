#include "t_bar_series.h"
#include "t_chart.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <gtest/gtest.h>

namespace {

// Walks a dotted path the way a layout reader does: through QObject-valued properties to the
// last one. Returns the object holding it and the property, or a null object.
std::pair<QObject*, QMetaProperty> resolve(QObject* root, const QString& path)
{
    QObject* object = root;
    const QStringList parts = path.split('.');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QMetaObject* meta = object->metaObject();
        const int index = meta->indexOfProperty(parts[i].toUtf8().constData());
        if (index < 0)
            return {nullptr, {}};
        const QMetaProperty property = meta->property(index);
        if (i == parts.size() - 1)
            return {object, property};
        object = qvariant_cast<QObject*>(property.read(object));
        if (!object)
            return {nullptr, {}};
    }
    return {nullptr, {}};
}

// Sets a setting from a layout-like value; enum identifiers come as text.
bool setByPath(QObject* root, const QString& path, const QVariant& value)
{
    auto [object, property] = resolve(root, path);
    if (!object)
        return false;
    if (property.isEnumType() && value.typeId() == QMetaType::QString) {
        bool ok = false;
        const int number = property.enumerator().keyToValue(value.toString().toUtf8(), &ok);
        return ok && property.write(object, number);
    }
    return property.write(object, value);
}

QVariant getByPath(QObject* root, const QString& path)
{
    auto [object, property] = resolve(root, path);
    return object ? property.read(object) : QVariant();
}

struct SettingCase
{
    const char* name;
    bool onSeries;
    const char* path;
    QVariant value;
};

void PrintTo(const SettingCase& c, std::ostream* os)
{
    *os << c.name;
}

class LayoutSetting : public testing::TestWithParam<SettingCase>
{
};

TEST_P(LayoutSetting, CanBeSetAndReadBackByItsPath)
{
    const SettingCase& c = GetParam();
    TChart chart;
    auto* series = new TBarSeries(&chart);
    QObject* root = c.onSeries ? static_cast<QObject*>(series) : &chart;
    ASSERT_TRUE(setByPath(root, c.path, c.value)) << c.path;
    QVariant read = getByPath(root, c.path);
    if (c.value.typeId() == QMetaType::QString && resolve(root, c.path).second.isEnumType())
        read = QString(resolve(root, c.path).second.enumerator().valueToKey(read.toInt()));
    EXPECT_EQ(read, c.value) << c.path;
}

// The settings of the main window's layout, with values other than the defaults where the
// layout's own value would not show that anything was written.
INSTANTIATE_TEST_SUITE_P(
    Paths, LayoutSetting,
    testing::Values(SettingCase{"legend_visible", false, "Legend.Visible", true},
                    SettingCase{"title_text", false, "Title.Text", QStringList{"TChart"}},
                    SettingCase{"title_visible", false, "Title.Visible", true},
                    SettingCase{"view_3d", false, "View3D", true},
                    SettingCase{"view_3d_orthogonal", false, "View3DOptions.Orthogonal", false},
                    SettingCase{"print_margins", false, "PrintMargins",
                                QVariant::fromValue(QList<int>{15, 22, 15, 22})},
                    SettingCase{"marks_visible", true, "Marks.Visible", true},
                    SettingCase{"marks_callout_brush_color", true, "Marks.Callout.Brush.Color",
                                QColor(Qt::cyan)},
                    SettingCase{"gradient_direction", true, "Gradient.Direction",
                                QString("gdLeftRight")},
                    SettingCase{"x_values_name", true, "XValues.Name", QString("X")},
                    SettingCase{"x_values_order", true, "XValues.Order", QString("loDescending")},
                    SettingCase{"y_values_name", true, "YValues.Name", QString("Bar")},
                    SettingCase{"y_values_order", true, "YValues.Order", QString("loAscending")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutSettings, EnumIdentifiersAreKnownByName)
{
    const QMetaEnum order = QMetaEnum::fromType<TChartValueList::TChartListOrder>();
    EXPECT_EQ(order.keyToValue("loNone"), TChartValueList::loNone);
    EXPECT_EQ(order.keyToValue("loAscending"), TChartValueList::loAscending);
    EXPECT_EQ(order.keyToValue("loDescending"), TChartValueList::loDescending);
    const QMetaEnum direction = QMetaEnum::fromType<TSeriesGradient::TGradientDirection>();
    EXPECT_EQ(direction.keyToValue("gdTopBottom"), TSeriesGradient::gdTopBottom);
    EXPECT_EQ(direction.keyToValue("gdBottomTop"), TSeriesGradient::gdBottomTop);
}

TEST(LayoutSettings, DefaultsMatchWhatIsDrawn)
{
    TChart chart;
    TBarSeries series(&chart);
    EXPECT_FALSE(chart.legend()->isVisible());
    EXPECT_FALSE(chart.title()->isVisible());
    EXPECT_FALSE(chart.isView3D());
    EXPECT_FALSE(series.marks()->isVisible());
    EXPECT_EQ(series.xValues()->order(), TChartValueList::loAscending);
    EXPECT_EQ(series.yValues()->order(), TChartValueList::loNone);
    EXPECT_EQ(series.marks()->callout()->brush()->color(), QColor(Qt::black));
}

QStringList g_warnings;

TEST(LayoutSettings, PrintMarginsTakeFourMarginsOrNone)
{
    g_warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                g_warnings.append(text);
        });
    TChart chart;
    chart.setPrintMargins({15, 22, 15, 22});
    for (const QList<int>& bad :
         {QList<int>{1, 2, 3}, QList<int>{}, QList<int>{1, 2, 3, 4, 5}, QList<int>{1, -2, 3, 4}}) {
        chart.setPrintMargins(bad);
        EXPECT_EQ(chart.printMargins(), (QList<int>{15, 22, 15, 22}));
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_warnings.size(), 4);
    EXPECT_TRUE(g_warnings.value(0).contains("PrintMargins")) << qPrintable(g_warnings.value(0));
}

TEST(LayoutSettings, ChartIsCreatedByClassName)
{
    QWidget parent;
    QObject* made = TChart::staticMetaObject.newInstance(Q_ARG(QWidget*, &parent));
    ASSERT_NE(qobject_cast<TChart*>(made), nullptr);
    EXPECT_EQ(made->parent(), &parent);
    QObject* series =
        TBarSeries::staticMetaObject.newInstance(Q_ARG(TChart*, static_cast<TChart*>(made)));
    ASSERT_NE(qobject_cast<TBarSeries*>(series), nullptr);
    EXPECT_EQ(static_cast<TChart*>(made)->seriesList().size(), 1);
}

} // namespace
