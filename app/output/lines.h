#pragma once

// Our output: the lines we write, in the locale's encoding.

#include <QByteArray>
#include <QString>
#include <string>

namespace loomvane {

// One line for standard error: the (translated) text in the locale's encoding, and a newline.
std::string textLine(const QString& text);
// The same, with the text's "%1" standing for bytes from the environment, which go out as they
// came.
std::string textLine(const QString& text, const QByteArray& argument);

} // namespace loomvane
