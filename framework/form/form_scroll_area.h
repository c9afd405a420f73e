#pragma once

#include <QScrollArea>

namespace loomvane {

// The scrolled view of a form's controls. It keeps the focused control wholly in view however
// the focus came there (Tab, Shift+Tab, a mnemonic, the window opening) and after every change
// of the view's size, moving the view as little as it must: a control already in view leaves
// it still. A horizontal wheel, or the wheel with Shift held, scrolls sideways.
class FormScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit FormScrollArea(QWidget* parent = nullptr);
    ~FormScrollArea() override;

    // Scrolls the window's focused control into view, if it is one of the scrolled controls.
    void keepFocusInView();

protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void keepInView(QWidget* control);
    // The bars' ranges follow a size change only after it; look again once they have.
    void keepFocusInViewLater();

    bool pending_ = false;
    QMetaObject::Connection focusChanges_;
};

} // namespace loomvane
