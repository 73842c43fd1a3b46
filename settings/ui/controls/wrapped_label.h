#pragma once
// A plain-text label that wraps its words, shaped once with one QTextLayout
// and broken into lines again only for a new width. It measures and paints
// as a word-wrapped QLabel does, but QLabel shapes its text anew for every
// size question and every paint, and a page of cards asks each help text
// many times per layout.

#include <QLabel>
#include <QTextLayout>

#include <array>

namespace wexen::settings {

class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The size of the text broken into lines at most `lineWidth` wide. The
    // same lines come out of every width from the widest line's up to
    // `lineWidth`, and a layout asks for many neighbouring widths.
    struct Measure {
        int lineWidth = -1;
        qreal widestLine = 0;
        QSize size; // invalid: no measure
        bool Holds(int width) const {
            return size.isValid() && (width == lineWidth || (width < lineWidth && width >= widestLine));
        }
    };
    QSize TextSize(int lineWidth) const;
    QSize SizeForWidth(int width) const;
    bool HoldsText() const;
    // The lines of the layout, broken at `lineWidth`, and their height. The
    // text is shaped once; breaking it again for another width reuses that.
    qreal BreakLines(int lineWidth) const;
    void Shape() const;
    void Forget();
    bool HintsValid() const;

    mutable QTextLayout layout_;
    mutable QString shaped_; // the text() that layout_ holds
    mutable bool valid_ = false;
    mutable Measure broken_; // the width of layout_'s lines, and the widest
    mutable std::array<Measure, 6> measures_;
    mutable std::size_t next_ = 0;
    mutable QSize hint_, minimumHint_; // invalid until measured
    mutable QSize hintLimits_;         // the width limits they were measured under
};

} // namespace wexen::settings
