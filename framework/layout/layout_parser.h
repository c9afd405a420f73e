#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace loomvane {

// One value of a setting, as written.
struct LayoutValue
{
    enum Kind { Integer, String, Identifier, Set, List };
    Kind kind = Integer;
    int line = 0;
    qint64 integer = 0;
    QString text;                   // String and Identifier
    std::vector<LayoutValue> items; // Set (identifiers) and List (integers or strings)
};

// `Path.To.Setting = value`
struct LayoutSetting
{
    int line = 0;
    QString path;
    LayoutValue value;
};

// `object Name: TClass`, its settings, then its nested objects, then `end`.
struct LayoutObject
{
    int line = 0;
    QString name;
    QString className;
    std::vector<LayoutSetting> settings;
    std::vector<LayoutObject> children;
};

inline constexpr int MaxLayoutDepth = 32;
inline constexpr int MaxLayoutObjects = 1000;

// Parses a layout description:
//
//   object Form1: TForm1            // one root object
//     Caption = 'It''s'             // strings in single quotes, '' for a quote
//     Left = -8                     // whole numbers, with an optional sign
//     Visible = True                // identifiers: True/False, enum names, colour names
//     Font.Style = [fsBold, fsItalic]   // sets of identifiers
//     PrintMargins = (15 22 15 22)  // lists of whole numbers or strings, may span lines
//     object Button1: TButton
//       OnClick = Button1Click
//     end
//   end
//
// Anything else is an Exception whose message begins "line N: ". Nesting is limited to
// MaxLayoutDepth and the number of objects to MaxLayoutObjects, so any input is safe.
LayoutObject parseLayout(QStringView text);

// "line 12: " + message
QString lineMessage(int line, const QString& message);

} // namespace loomvane
