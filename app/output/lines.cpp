// Our output: the lines we write, in the locale's encoding.
#include "app/output/lines.h"

namespace loomvane {

std::string textLine(const QString& text)
{
    return (text.toLocal8Bit() + '\n').toStdString();
}

std::string textLine(const QString& text, const QByteArray& argument)
{
    QByteArray line = text.toLocal8Bit();
    // Not QString::arg(): a name that is not text in the locale's encoding must not change.
    if (const qsizetype at = line.indexOf("%1"); at >= 0)
        line.replace(at, 2, argument);
    line += '\n';
    return line.toStdString();
}

} // namespace loomvane
