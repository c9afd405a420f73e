#pragma once

#include <QApplication>
#include <QMessageBox>

namespace loomvane::test {

// The error box open now, found as a person finds it: the message box shown on the screen; null
// when none is. The application shows one at a time and hides it as it closes.
inline QMessageBox* openErrorBox()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace loomvane::test
