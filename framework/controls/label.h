#pragma once

#include <QLabel>

namespace loomvane {

// A line of text that is never a tab stop and, with AutoSize, is as large as its text.
class TLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)

public:
    explicit TLabel(QObject* owner = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    // With AutoSize, takes the size of the text; the top-left corner stays.
    void fitText();

protected:
    bool event(QEvent* event) override;

private:
    bool autoSize_ = true;
};

} // namespace loomvane
