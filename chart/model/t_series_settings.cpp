/*
 * Builds a bar series' setting objects and stores their values, with changed() emitted after the
 * store and only for a value that differs.
 */
#include "chart/model/t_series_settings.h"

namespace loomvane {

TMarksCallout::TMarksCallout(QObject* parent) : QObject(parent), brush_(new TCalloutBrush(this)) {}

// The callout is a Qt child of the marks, so it is deleted with them.
TSeriesMarks::TSeriesMarks(QObject* parent) : QObject(parent), callout_(new TMarksCallout(this)) {}

void TSeriesMarks::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    emit changed();
}

TChartValueList::TChartValueList(const QString& name, TChartListOrder order, QObject* parent)
    : QObject(parent), name_(name), order_(order)
{
}

void TChartValueList::setName(const QString& name)
{
    if (name == name_)
        return;
    name_ = name;
    emit changed();
}

void TChartValueList::setOrder(TChartListOrder order)
{
    if (order == order_)
        return;
    order_ = order;
    emit changed();
}

} // namespace loomvane
