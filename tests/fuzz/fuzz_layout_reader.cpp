#include "chart/model/t_bar_series.h"
#include "chart/t_chart.h"
#include "framework/exceptions/exceptions.h"
#include "framework/form/form.h"
#include "framework/layout/layout_reader.h"
#include "ui/chart_components.h"
#include "ui/unit1.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace loomvane;

// Any bytes read as a layout into the main window's form give that form or a clean
// loomvane::Exception, never a crash, leak or hang; and a layout that fails leaves no component
// behind and no field pointing anywhere.

namespace loomvane::fuzzing {

QList<QObject*> fields(const TForm1& form)
{
    return {form.Chart1, form.Series1, form.Button1, form.Button2, form.Label1, form.Timer1};
}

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
    using loomvane::fuzzing::fields;
    auto form = std::make_unique<TForm1>(TForm1::WithoutLayout{});
    const QSet<QObject*> before = loomvane::fuzzing::everythingBelow(*form);
    try {
        loomvane::readLayout(*form, QByteArrayView(data, qsizetype(size)));
        for (QObject* field : fields(*form)) {
            if (field && !loomvane::fuzzing::ownedBy(field, *form))
                std::abort(); // a field holds something the form does not own
        }
    } catch (const loomvane::Exception&) {
        for (QObject* field : fields(*form)) {
            if (field)
                std::abort(); // a failed layout left a field set
        }
        if (loomvane::fuzzing::everythingBelow(*form) != before)
            std::abort(); // a failed layout left a component behind
    }
    // Anything else thrown escapes and fails the run, as does a crash.
    return 0;
}
