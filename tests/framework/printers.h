/*
 * Tells gtest how to print some Qt value types when a comparison fails. The overloads share the
 * global namespace with those types, because gtest finds them by argument-dependent lookup.
 */
#pragma once

#include "tests/support/row_name.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Readable failure messages for the Qt types the tests compare.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '(' << list.join(QStringLiteral(", ")).toStdString() << ')';
}

// name() gives #rrggbb without alpha, so colours that differ only in alpha print alike.
inline void PrintTo(const QColor& color, std::ostream* out)
{
    *out << color.name().toStdString();
}

inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << 'x' << size.height();
}

inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << point.x() << ',' << point.y();
}
