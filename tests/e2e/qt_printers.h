#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <ostream>

// Readable failure messages for the Qt values the tests compare. GoogleTest finds these by
// argument-dependent lookup, so they live in Qt's (global) namespace.
inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << "(" << point.x() << ", " << point.y() << ")";
}

inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << " x " << size.height();
}

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
