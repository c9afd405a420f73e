#pragma once

#include "ui/unit1.h"

#include <QtGlobal>

namespace loomvane::test {

// The main window with what only a test looks at: the bars counted since Start.
class ObservedForm1 : public TForm1
{
public:
    using TForm1::TForm1;

    qint32 counter() const;
};

} // namespace loomvane::test
