#include "settings/ui/controls/wrapped_label.h"

#include "settings/ui/controls/measure_events.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextLine>
#include <QtMath>

namespace wexen::settings {

namespace {

// What QFontMetrics::boundingRect does to a label's text before laying it
// out: a tab is measured, and here also painted, as a space.
QString LayoutText(QString text) {
    for (QChar& c : text) {
        if (c == u'\n')
            c = QChar::LineSeparator;
        else if (c == u'\r' || c == u'\t')
            c = u' ';
    }
    return text;
}

} // namespace

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
}

void WrappedLabel::Forget() {
    valid_ = false;
    measures_ = {};
    hint_ = minimumHint_ = QSize();
}

void WrappedLabel::Shape() const {
    // setText is not virtual: a changed text shows here.
    if (valid_ && shaped_ == text())
        return;
    shaped_ = text();
    measures_ = {};
    hint_ = minimumHint_ = QSize();
    broken_ = {};
    layout_.setText(LayoutText(shaped_));
    layout_.setFont(QFont(font(), this));
    QTextOption option;
    option.setTextDirection(shaped_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout_.setTextOption(option);
    // The layout stays open from here on: beginLayout() would throw the
    // shaping away, and clearLayout() keeps it for the next line breaking.
    layout_.beginLayout();
    valid_ = true;
}

qreal WrappedLabel::BreakLines(int lineWidth) const {
    Shape();
    lineWidth = qMax(0, lineWidth);
    if (!broken_.Holds(lineWidth)) {
        // As QPainter::drawText: lines start on whole pixels, a leading apart.
        const qreal leading = QFontMetricsF(layout_.font()).leading();
        qreal height = -leading, widest = 0;
        layout_.clearLayout();
        for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
            line.setLineWidth(lineWidth);
            height = qCeil(height + leading);
            line.setPosition(QPointF(0, height));
            height += line.ascent() + line.descent();
            widest = qMax(widest, line.naturalTextWidth());
        }
        broken_ = {lineWidth, widest, QRectF(0, 0, widest, height).toAlignedRect().size()};
        return height;
    }
    if (layout_.lineCount() == 0)
        return 0;
    const QTextLine last = layout_.lineAt(layout_.lineCount() - 1);
    return last.y() + last.ascent() + last.descent();
}

QSize WrappedLabel::TextSize(int lineWidth) const {
    Shape();
    lineWidth = qMax(0, lineWidth);
    for (const Measure& measure : measures_)
        if (measure.Holds(lineWidth))
            return measure.size;
    Measure measure;
    if (shaped_.isEmpty()) {
        measure = {lineWidth, 0, QSize(0, qCeil(QFontMetricsF(layout_.font()).height()))};
    } else {
        BreakLines(lineWidth);
        measure = broken_;
    }
    measures_[next_] = measure;
    next_ = (next_ + 1) % measures_.size();
    return measure.size;
}

// QLabel's size for a width: the text's, plus the contents margins.
QSize WrappedLabel::SizeForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int extra = margins.left() + margins.right();
    QSize text;
    if (!HoldsText()) {
        text = {fontMetrics().averageCharWidth(), fontMetrics().lineSpacing()};
    } else if (width < 0) {
        // No width given: about 80 characters, narrower for a short text.
        const int lineWidth = qMin(fontMetrics().averageCharWidth() * 80, maximumSize().width()) - extra;
        const int lineSpacing = fontMetrics().lineSpacing();
        text = TextSize(lineWidth);
        if (text.height() < 4 * lineSpacing && text.width() > lineWidth / 2)
            text = TextSize(lineWidth / 2);
        if (text.height() < 2 * lineSpacing && text.width() > lineWidth / 4)
            text = TextSize(lineWidth / 4);
    } else {
        text = TextSize(qMax(width, minimumWidth()) - extra);
    }
    return (text + QSize(extra, margins.top() + margins.bottom())).expandedTo(minimumSize());
}

// Layouts ask for the hints again and again, and each takes several line
// breakings; they hold until the text, font, margins or width limits change.
bool WrappedLabel::HintsValid() const {
    Shape();
    const QSize limits(minimumWidth(), maximumWidth());
    if (hintLimits_ != limits) {
        hint_ = minimumHint_ = QSize();
        hintLimits_ = limits;
    }
    return hint_.isValid();
}

QSize WrappedLabel::sizeHint() const {
    ensurePolished();
    if (!HintsValid())
        hint_ = SizeForWidth(-1);
    return hint_;
}

QSize WrappedLabel::minimumSizeHint() const {
    ensurePolished();
    const QSize hint = sizeHint();
    if (!minimumHint_.isValid()) {
        // One line's height, and the widest word.
        minimumHint_ = QSize(SizeForWidth(0).width(), SizeForWidth(QWIDGETSIZE_MAX).height());
        minimumHint_.setHeight(qMin(minimumHint_.height(), hint.height()));
    }
    return minimumHint_;
}

int WrappedLabel::heightForWidth(int width) const {
    return HoldsText() ? SizeForWidth(width).height() : QLabel::heightForWidth(width);
}

// A label that was never given a text other than the empty one it started
// with holds no text for QLabel: it measures as one character.
bool WrappedLabel::HoldsText() const { return sizePolicy().hasHeightForWidth(); }

bool WrappedLabel::event(QEvent* event) {
    if (ChangesTextMeasures(*event))
        Forget();
    return QLabel::event(event);
}

void WrappedLabel::paintEvent(QPaintEvent* event) {
    // Each style greys disabled text its own way; QLabel knows them all.
    if (!isEnabled())
        return QLabel::paintEvent(event);
    QPainter painter(this);
    drawFrame(&painter);
    Shape();
    if (shaped_.isEmpty() || !HoldsText())
        return;
    const QRect area = contentsRect();
    BreakLines(area.width());

    // As QPainter::drawText: the lines that reach the bottom of the area,
    // placed by the label's alignment.
    int lines = 0;
    qreal height = 0, width = 0;
    while (lines < layout_.lineCount() && height < area.height()) {
        const QTextLine line = layout_.lineAt(lines++);
        height = line.y() + line.ascent() + line.descent();
        width = qMax(width, line.naturalTextWidth());
    }
    const Qt::Alignment align =
        QStyle::visualAlignment(shaped_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment());
    qreal top = 0;
    if (align & Qt::AlignBottom)
        top = area.height() - height;
    else if (align & Qt::AlignVCenter)
        top = (area.height() - height) / 2;

    qreal offset = 0;
    if (align & Qt::AlignRight)
        offset = area.width() - width;
    else if (align & Qt::AlignHCenter)
        offset = (area.width() - width) / 2;
    if (!QRectF(area).contains(QRectF(area.x() + offset, area.y() + top, width, height)))
        painter.setClipRect(area, Qt::IntersectClip);
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = layout_.lineAt(i);
        qreal left = 0;
        if (align & Qt::AlignRight)
            left = area.width() - line.horizontalAdvance();
        else if (align & Qt::AlignHCenter)
            left = (area.width() - line.horizontalAdvance()) / 2;
        line.draw(&painter, area.topLeft() + QPointF(left, top));
    }
}

} // namespace wexen::settings
