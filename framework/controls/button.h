#pragma once

#include "framework/controls/notify_event.h"

#include <QPushButton>

namespace loomvane {

// A push button: a tab stop whose click, or Enter or Space while it has the focus, fires
// OnClick. Its caption marks no shortcut letter, and it is never a default button.
class TButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(loomvane::NotifyEvent OnClick READ onClick WRITE setOnClick)

public:
    explicit TButton(QObject* owner = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    NotifyEvent onClick() const { return onClick_; }
    void setOnClick(const NotifyEvent& handler) { onClick_ = handler; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString caption_;
    NotifyEvent onClick_;
};

} // namespace loomvane
