#pragma once
// A one-line plain-text label that ends in an ellipsis when it is too narrow
// (a TextBlock with character-ellipsis trimming). text() stays the whole text.

#include <QLabel>

namespace wexen::settings {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    // What is painted at the current width.
    QString ShownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace wexen::settings
