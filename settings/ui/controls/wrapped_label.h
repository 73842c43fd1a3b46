#pragma once
// A plain-text label that wraps its words and remembers its height for the
// last few widths. QLabel lays its text out again on every height-for-width
// question, and a page of cards asks each help text many times per layout.

#include <QLabel>

#include <array>

namespace wexen::settings {

class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(const QString& text, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;

private:
    struct Entry {
        int width = -1;
        int height = 0;
    };
    mutable std::array<Entry, 4> heights_;
    mutable std::size_t next_ = 0;
};

} // namespace wexen::settings
