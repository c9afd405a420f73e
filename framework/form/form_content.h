#pragma once

#include <QWidget>

namespace loomvane {

// The scrolled area of a form that holds its controls. It is always exactly as large as the
// controls' extent (their rightmost and bottom edges), so the scroll area around it shows
// scroll bars precisely when the client area is smaller than that.
class FormContent : public QWidget
{
    Q_OBJECT

public:
    explicit FormContent(QWidget* parent = nullptr);

    QSize extent() const;
    void updateExtent();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace loomvane
