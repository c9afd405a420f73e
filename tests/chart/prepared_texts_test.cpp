#include "chart_pictures.h"

#include <QApplication>
#include <QStaticText>
#include <gtest/gtest.h>

using namespace loomvane::chart;
using namespace loomvane::chart::testing;

namespace {

struct DrawCase
{
    const char* name;
    qreal preparedAt; // the ratio the texts are prepared for
    qreal drawnAt;    // the ratio of the image they are drawn into
};

class PreparedDrawing : public ::testing::TestWithParam<DrawCase>
{
};

// What the chart draws for a prepared text is what a static text prepared the same way draws,
// pixel for pixel, at fractional places and at whole and fractional ratios, also when the
// ratio drawn at is not the one prepared for.
TEST_P(PreparedDrawing, EqualsAStaticText)
{
    const auto [name, preparedAt, drawnAt] = GetParam();
    const QFont font = QApplication::font();
    const PreparedTexts texts(font, preparedAt);
    QImage ours = blankImage(QSize(420, 300), drawnAt);
    QImage reference = ours.copy();
    QPainter a(&ours);
    QPainter b(&reference);
    for (QPainter* p : {&a, &b}) {
        p->setRenderHint(QPainter::TextAntialiasing, true);
        p->setFont(font);
        p->setPen(QColor(40, 40, 40));
    }
    const QDateTime start(QDate(2011, 3, 7), QTime(9, 5, 2));
    for (int i = 0; i < 30; ++i) {
        const QString text = i % 3 ? start.addSecs(i * 37).toString("yyyy.MM.dd hh:mm:ss")
                                   : QString::number(i * 125.5);
        const QPointF at(3.3 + (i % 3) * 130 + i * 0.13, 2 + i * 9.7);
        texts.draw(a, at, text);
        QStaticText fixed(text);
        fixed.setTextFormat(Qt::PlainText);
        fixed.prepare(QTransform::fromScale(preparedAt, preparedAt), font);
        b.drawStaticText(at, fixed);
        EXPECT_DOUBLE_EQ(texts.width(text), fixed.size().width()) << qPrintable(text);
    }
    a.end();
    b.end();
    EXPECT_EQ(differingPixels(ours, reference), 0);
}

INSTANTIATE_TEST_SUITE_P(Ratios, PreparedDrawing,
                         ::testing::Values(DrawCase{"One", 1, 1}, DrawCase{"Two", 2, 2},
                                           DrawCase{"Three", 3, 3},
                                           DrawCase{"OneAndAQuarter", 1.25, 1.25},
                                           DrawCase{"OneAndThreeQuarters", 1.75, 1.75},
                                           DrawCase{"PreparedAtOneDrawnAtTwo", 1, 2},
                                           DrawCase{"PreparedAtTwoDrawnAtOne", 2, 1},
                                           DrawCase{"PreparedAtOneDrawnAtOneAndAQuarter", 1, 1.25}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
