#pragma once

#include <QScrollArea>

namespace loomvane {

// The scrolled view of a form's controls. It brings the focused control wholly into view when
// the focus moves (Tab, Shift+Tab, a mnemonic, a click) and when the window appears, moving the
// view as little as it must: a control already in view leaves it still. A change of the view's
// size moves nothing (the controls stay where they are; scroll bars come and go), so a window
// the user resizes keeps still. A horizontal wheel, or the wheel with Shift held, scrolls
// sideways.
class FormScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit FormScrollArea(QWidget* parent = nullptr);
    ~FormScrollArea() override;

    // Scrolls the window's focused control into view, if it is one of the scrolled controls.
    void keepFocusInView();
    // The same, once the events already queued (the window's new size among them) are handled.
    void keepFocusInViewLater();

protected:
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void keepInView(QWidget* control);

    bool pending_ = false;
    QMetaObject::Connection focusChanges_;
};

} // namespace loomvane
