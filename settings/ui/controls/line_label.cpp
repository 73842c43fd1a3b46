#include "settings/ui/controls/line_label.h"

#include "settings/ui/controls/measure_events.h"

#include <QEvent>
#include <QStyle>

namespace wexen::settings {

LineLabel::LineLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
}

bool LineLabel::MeasuredHere() const {
    // An empty label may hold no text at all for QLabel, which measures
    // that as one character.
    return !text().isEmpty() && textFormat() == Qt::PlainText && !wordWrap() && margin() == 0 && indent() < 0 &&
           frameWidth() == 0 && !buddy() && pixmap().isNull();
}

QSize LineLabel::sizeHint() const {
    if (!MeasuredHere())
        return QLabel::sizeHint();
    ensurePolished();
    const Key key{text(), alignment(), minimumSize()};
    if (hint_.isValid() && key == measured_)
        return hint_;
    // As QLabel measures a text label without a text control: the text's
    // bounding box, unwrapped, tabs expanded, plus the contents margins.
    const QMargins margins = contentsMargins();
    const int flags = (QStyle::visualAlignment(key.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight,
                                               key.alignment) &
                       ~(Qt::AlignVCenter | Qt::AlignHCenter)) |
                      Qt::TextExpandTabs;
    const int width = (minimumWidth() > 0 ? minimumWidth() : 2000) - margins.left() - margins.right();
    const QRect box = fontMetrics().boundingRect(0, 0, width, 2000, flags, key.text);
    hint_ = (box.size() + QSize(margins.left() + margins.right(), margins.top() + margins.bottom()))
                .expandedTo(key.minimum);
    measured_ = key;
    return hint_;
}

// A line that does not wrap is as wide and as tall at every width.
QSize LineLabel::minimumSizeHint() const { return MeasuredHere() ? sizeHint() : QLabel::minimumSizeHint(); }

bool LineLabel::event(QEvent* event) {
    if (ChangesTextMeasures(*event))
        hint_ = QSize();
    return QLabel::event(event);
}

} // namespace wexen::settings
