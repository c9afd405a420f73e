#include "framework/exceptions.h"
#include "framework/form.h"
#include "framework/layout_reader.h"
#include "ui/unit1.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <cstdint>
#include <cstdlib>
#include <memory>

// Any bytes read as a layout into a form like the main window give that form or a clean
// loomvane::Exception, never a crash, leak or hang; and a layout that fails leaves no component
// behind and no field pointing anywhere.

namespace loomvane::fuzzing {

// The main window's fields and handlers, without the layout it reads by itself.
class TForm1 : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TChart* Chart1 MEMBER Chart1)
    Q_PROPERTY(TBarSeries* Series1 MEMBER Series1)
    Q_PROPERTY(loomvane::TButton* Button1 MEMBER Button1)
    Q_PROPERTY(loomvane::TButton* Button2 MEMBER Button2)
    Q_PROPERTY(loomvane::TLabel* Label1 MEMBER Label1)
    Q_PROPERTY(loomvane::TTimer* Timer1 MEMBER Timer1)

public:
    TChart* Chart1 = nullptr;
    TBarSeries* Series1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TLabel* Label1 = nullptr;
    TTimer* Timer1 = nullptr;

    QList<QObject*> fields() const { return {Chart1, Series1, Button1, Button2, Label1, Timer1}; }

public slots:
    void Button1Click(QObject*) {}
    void Button2Click(QObject*) {}
    void Timer1Timer(QObject*) {}
};

QSet<QObject*> everythingBelow(const QObject& root)
{
    const QList<QObject*> all = root.findChildren<QObject*>();
    return {all.begin(), all.end()};
}

bool ownedBy(const QObject* object, const QObject& owner)
{
    for (const QObject* p = object->parent(); p; p = p->parent()) {
        if (p == &owner)
            return true;
    }
    return false;
}

} // namespace loomvane::fuzzing

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Rejected settings warn; millions of warnings would only slow the run down.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "fuzz_layout_reader";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    registerChartComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using loomvane::fuzzing::TForm1;
    auto form = std::make_unique<TForm1>();
    const QSet<QObject*> before = loomvane::fuzzing::everythingBelow(*form);
    try {
        loomvane::readLayout(*form, QByteArrayView(data, qsizetype(size)));
        for (QObject* field : form->fields()) {
            if (field && !loomvane::fuzzing::ownedBy(field, *form))
                std::abort(); // a field holds something the form does not own
        }
    } catch (const loomvane::Exception&) {
        for (QObject* field : form->fields()) {
            if (field)
                std::abort(); // a failed layout left a field set
        }
        if (loomvane::fuzzing::everythingBelow(*form) != before)
            std::abort(); // a failed layout left a component behind
    }
    // Anything else thrown escapes and fails the run, as does a crash.
    return 0;
}

#include "fuzz_layout_reader.moc"
