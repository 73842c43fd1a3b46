#pragma once
// A plain-text label that does not wrap, measured once. It measures as a
// QLabel does, but QLabel lays its text out three times for its size hints
// (at its own width, at none and at any), which for a line that does not wrap
// come out the same, and a page of thousands of cards asks each label.

#include <QLabel>

namespace wexen::settings {

class LineLabel : public QLabel {
public:
    explicit LineLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    // Whether this label is one that is measured here: plain text that does
    // not wrap, without margin, indent, frame or buddy. Others are QLabel's.
    bool MeasuredHere() const;

    // What the hint was measured for: it holds while they stay.
    struct Key {
        QString text;
        Qt::Alignment alignment;
        QSize minimum;
        bool operator==(const Key&) const = default;
    };
    mutable Key measured_;
    mutable QSize hint_; // invalid until measured
};

} // namespace wexen::settings
