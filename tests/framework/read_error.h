#pragma once

#include "framework/exceptions/exceptions.h"
#include "framework/layout/layout_reader.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace loomvane::test {

// The message of the Exception a layout's read ends with, or "(read)" when it reads.
inline QString readError(QObject& root, const QByteArray& layout)
{
    try {
        readLayout(root, layout);
    } catch (const Exception& e) {
        return e.message();
    }
    return QStringLiteral("(read)");
}

} // namespace loomvane::test
