/*
 * Supplies the form and components that the layout tests read into. TGauge carries settings of
 * many types, with sub-objects for dotted names, and TGaugeMark is a part that needs a gauge as
 * its owner. TTestForm offers fields that receive components by name, and slots that log their
 * calls. The Q_PROPERTY names are what a layout writes, so renaming one breaks the layouts that
 * use it.
 */
#pragma once

#include "framework/controls/button.h"
#include "framework/controls/color.h"
#include "framework/controls/label.h"
#include "framework/controls/notify_event.h"
#include "framework/controls/timer.h"
#include "framework/form/form.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace loomvane::test {

// Two levels of sub-objects for nested setting paths: Legend.Frame.Color.
class TGaugeFrame : public QObject
{
    Q_OBJECT
    Q_PROPERTY(loomvane::TColor Color MEMBER Color)
    Q_PROPERTY(int Width MEMBER Width)

public:
    using QObject::QObject;
    TColor Color;
    int Width = 1;
};

class TGaugeLegend : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Visible MEMBER Visible)
    Q_PROPERTY(loomvane::test::TGaugeFrame* Frame READ frame CONSTANT)
    Q_PROPERTY(QObject* Missing READ missing CONSTANT)

public:
    // The frame is a QObject child of the legend, which deletes it.
    explicit TGaugeLegend(QObject* parent) : QObject(parent), frame_(new TGaugeFrame(this)) {}
    TGaugeFrame* frame() const { return frame_; }
    // Always null, for the case where a path such as Legend.Missing.X leads to no object.
    QObject* missing() const { return nullptr; }
    bool Visible = true;

private:
    TGaugeFrame* frame_;
};

// A test control with one setting of every kind the layout reader converts.
class TGauge : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(Direction Direction MEMBER direction)
    Q_PROPERTY(Sides Sides READ sideSet WRITE setSideSet)
    Q_PROPERTY(QList<int> Margins MEMBER Margins)
    Q_PROPERTY(QStringList Lines MEMBER Lines)
    Q_PROPERTY(uint Count MEMBER Count)
    Q_PROPERTY(qint64 Big MEMBER Big)
    Q_PROPERTY(short Small MEMBER Small)
    Q_PROPERTY(ushort Tiny MEMBER Tiny)
    Q_PROPERTY(QColor Shade MEMBER Shade)
    Q_PROPERTY(loomvane::TColor Tint MEMBER Tint)
    Q_PROPERTY(bool Flat MEMBER Flat)
    Q_PROPERTY(QSize Extent MEMBER Extent)
    Q_PROPERTY(int Fixed READ fixed)
    Q_PROPERTY(loomvane::test::TGaugeLegend* Legend READ legend CONSTANT)
    Q_PROPERTY(loomvane::NotifyEvent OnChange MEMBER OnChange)

public:
    // The order matters to the tests: error messages list these names as declared here.
    enum Direction { gdTopBottom, gdLeftRight, gdFromCenter };
    // Makes the names available through the meta-object, so that text such as gdFromCenter can be
    // turned into a value.
    Q_ENUM(Direction)
    enum Side { sdLeft = 1, sdTop = 2, sdRight = 4 };
    Q_DECLARE_FLAGS(Sides, Side)
    Q_FLAG(Sides)

    explicit TGauge(QWidget* parent) : QWidget(parent), legend_(new TGaugeLegend(this)) {}

    TGaugeLegend* legend() const { return legend_; }
    // Its property has no WRITE, which makes Fixed the read-only setting of the error table.
    int fixed() const { return 7; }
    // moc cannot do MEMBER for a Q_FLAG type.
    Sides sideSet() const { return sides; }
    void setSideSet(Sides value) { sides = value; }

    QString Caption;
    // Differs from the value the conversion test sets, so an ignored setting would show.
    Direction direction = gdLeftRight;
    Sides sides = sdLeft;
    QList<int> Margins;
    QStringList Lines;
    uint Count = 0;
    qint64 Big = 0;
    // A 16-bit type, so 40000 is out of range (the maximum is 32767).
    short Small = 0;
    ushort Tiny = 0;
    QColor Shade;
    TColor Tint;
    bool Flat = false;
    // QSize stands for a type the reader does not convert.
    QSize Extent;
    NotifyEvent OnChange;

private:
    TGaugeLegend* legend_;
};

// A part that exists only inside a TGauge, as a series exists only in a chart.
class TGaugeMark : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Value MEMBER Value)

public:
    using QObject::QObject;
    int Value = 0;
};

// Registers TGauge and TGaugeMark for layouts (idempotent).
void registerTestComponents();

// A form with fields for the components its layouts make and handlers that record calls.
class TTestForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(loomvane::test::TGauge* Gauge1 MEMBER Gauge1)
    Q_PROPERTY(loomvane::test::TGaugeMark* Mark1 MEMBER Mark1)
    Q_PROPERTY(loomvane::TButton* Button1 MEMBER Button1)
    Q_PROPERTY(loomvane::TButton* Button2 MEMBER Button2)
    Q_PROPERTY(loomvane::TLabel* Label1 MEMBER Label1)
    Q_PROPERTY(loomvane::TTimer* Timer1 MEMBER Timer1)
    Q_PROPERTY(int Counter MEMBER Counter)

public:
    explicit TTestForm(QWidget* parent = nullptr) : TForm(parent) {}

    // The component fields start null, and the tests rely on this to tell whether a read filled
    // them or a failed one put them back.
    TGauge* Gauge1 = nullptr;
    TGaugeMark* Mark1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TLabel* Label1 = nullptr;
    TTimer* Timer1 = nullptr;
    // An int among the fields, so a component named Counter meets a property that cannot hold it.
    int Counter = 0;

    // Each handler call as "Handler(senderName)".
    QStringList calls;
    // Runs inside each handler, e.g. to throw.
    std::function<void(const QString& handler)> onCall;

public slots:
    void Button1Click(QObject* sender) { record(QStringLiteral("Button1Click"), sender); }
    void Button2Click(QObject* sender) { record(QStringLiteral("Button2Click"), sender); }
    void Timer1Timer(QObject* sender) { record(QStringLiteral("Timer1Timer"), sender); }
    void Gauge1Change(QObject* sender) { record(QStringLiteral("Gauge1Change"), sender); }
    // Has no QObject* parameter, so it must not be accepted as a handler although the name exists.
    void NoSender() {}

private:
    void record(const QString& handler, QObject* sender)
    {
        // A null sender is logged with an empty name, as in "Button1Click()".
        calls.append(handler + u'(' + (sender ? sender->objectName() : QString()) + u')');
        // Comes after the entry is logged, so a callback that throws still leaves the call on
        // record.
        if (onCall)
            onCall(handler);
    }
};

} // namespace loomvane::test

// Lets sdTop | sdRight yield a Sides value; without it the two enumerators would combine into a
// plain int.
Q_DECLARE_OPERATORS_FOR_FLAGS(loomvane::test::TGauge::Sides)
