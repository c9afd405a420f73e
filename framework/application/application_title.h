#pragma once

#include <QString>
#include <QStringView>

namespace loomvane {

// The application title made from an executable's path: the file name without its folder,
// cut at its first full stop, every character after the first in lower case
// (MYAPP.EXE -> Myapp, my.tool.exe -> my).
QString titleFromFileName(QStringView path);

// The running executable's path: /proc/self/exe where it can be read, else what Qt says.
QString executableFilePath();

} // namespace loomvane
