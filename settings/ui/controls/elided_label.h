#pragma once
// A one-line plain-text label that ends in an ellipsis when it is too narrow
// (a TextBlock with character-ellipsis trimming).

#include <QFrame>

namespace wexen::settings {

class ElidedLabel : public QFrame {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    // What is painted at the current width.
    QString ShownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

} // namespace wexen::settings
