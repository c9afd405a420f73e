#pragma once

#include "ui/unit1.h"

#include <QRect>
#include <QtGlobal>

namespace loomvane::test {

// The main window with what only a test looks at: the bars counted since Start, and the place
// and outer size its layout gave.
class ObservedForm1 : public TForm1
{
public:
    using TForm1::TForm1;

    qint32 counter() const { return Counter; }
    QRect designedGeometry() const { return designed_; }
};

} // namespace loomvane::test
