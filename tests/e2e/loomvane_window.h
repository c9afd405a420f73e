#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

// What the tests know of the window's designed layout, in client pixels at 96 dots per inch.
namespace e2e::layout {

inline const QString caption = QStringLiteral("Loomvane");
inline const QRect outer(192, 168, 522, 362); // place on the screen, frame included
inline const QRect chart(8, 8, 497, 273);
inline const QRect startButton(352, 296, 75, 25);
inline const QRect stopButton(432, 296, 75, 25);

} // namespace e2e::layout
