#pragma once

#include "framework/controls/button.h"
#include "framework/controls/label.h"
#include "framework/controls/timer.h"
#include "framework/form/form.h"

#include <QDateTime>
#include <QtGlobal>
#include <functional>

namespace loomvane {

class TBarSeries;
class TChart;

// The main window: a live bar chart with its credit line and Start and Stop buttons. The
// layout reader fills the component fields through their properties.
class TForm1 : public TForm
{
    Q_OBJECT
    Q_MOC_INCLUDE("chart/model/t_bar_series.h")
    Q_MOC_INCLUDE("chart/t_chart.h")
    Q_PROPERTY(TChart* Chart1 MEMBER Chart1)
    Q_PROPERTY(TBarSeries* Series1 MEMBER Series1)
    Q_PROPERTY(TButton* Button1 MEMBER Button1)
    Q_PROPERTY(TButton* Button2 MEMBER Button2)
    Q_PROPERTY(TLabel* Label1 MEMBER Label1)
    Q_PROPERTY(TTimer* Timer1 MEMBER Timer1)

public:
    TChart* Chart1 = nullptr;
    TBarSeries* Series1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TLabel* Label1 = nullptr;
    TTimer* Timer1 = nullptr;

    // Where the time a new bar is labelled with comes from.
    using Clock = std::function<QDateTime()>;

    // Builds the window from its compiled-in layout; what the layout cannot give throws. The
    // bars are labelled with the clock's time, the system's clock when none is given.
    explicit TForm1(QWidget* parent = nullptr, Clock clock = {});
    // The fields and handlers with no layout read yet, for reading another into (fuzzing).
    struct WithoutLayout
    {
    };
    explicit TForm1(WithoutLayout, QWidget* parent = nullptr, Clock clock = {});

public slots:
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Timer1Timer(QObject* Sender);

private:
    // The bars added since the last Start: the form holds it, the feed counts in it.
    qint32 Counter = 0;
    Clock clock_;
};

// The unit's one-time set-up (seeds the random generator) and its clean-up; a second
// initialisation without a clean-up in between does nothing.
void initializeUnit1();
void finalizeUnit1();

} // namespace loomvane
