#pragma once

#include "framework/layout/layout_parser.h"

#include <QFile>
#include <QRect>
#include <QString>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

// What the tests know of the window's designed layout, read from the layout the program
// compiles in: client pixels at 96 dots per inch.
namespace e2e::layout {

inline const loomvane::LayoutObject& mainWindow()
{
    static const loomvane::LayoutObject root = [] {
        QFile file(QStringLiteral(LOOMVANE_MAIN_WINDOW_LAYOUT));
        if (!file.open(QIODevice::ReadOnly)) {
            std::cerr << "cannot read " << LOOMVANE_MAIN_WINDOW_LAYOUT << '\n';
            std::abort();
        }
        return loomvane::parseLayout(QString::fromUtf8(file.readAll()));
    }();
    return root;
}

inline const loomvane::LayoutValue* setting(const loomvane::LayoutObject& object, QStringView path)
{
    for (const loomvane::LayoutSetting& s : object.settings) {
        if (s.path == path)
            return &s.value;
    }
    return nullptr;
}

inline const loomvane::LayoutObject& component(QStringView name)
{
    for (const loomvane::LayoutObject& child : mainWindow().children) {
        if (child.name == name)
            return child;
    }
    std::cerr << "the layout has no " << name.toString().toStdString() << '\n';
    std::abort();
}

inline QRect placeOf(const loomvane::LayoutObject& object)
{
    const auto number = [&](QStringView path) {
        const loomvane::LayoutValue* value = setting(object, path);
        return value ? static_cast<int>(value->integer) : 0;
    };
    return QRect(number(u"Left"), number(u"Top"), number(u"Width"), number(u"Height"));
}

inline const QString caption = setting(mainWindow(), u"Caption")->text;
inline const QRect outer = placeOf(mainWindow()); // place on the screen, frame included
inline const QRect chart = placeOf(component(u"Chart1"));
inline const QRect startButton = placeOf(component(u"Button1"));
inline const QRect stopButton = placeOf(component(u"Button2"));

// A designed place at a scaled text height: the window's rule multiplies every control's place
// and size by the text height over the layout's 13.
inline QRect scaled(const QRect& r, int textHeight)
{
    const auto by = [textHeight](int v) {
        return static_cast<int>(std::lround(v * textHeight / 13.0));
    };
    return {by(r.x()), by(r.y()), by(r.width()), by(r.height())};
}

inline std::string describe(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

} // namespace e2e::layout
