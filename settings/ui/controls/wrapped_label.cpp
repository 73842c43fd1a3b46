#include "settings/ui/controls/wrapped_label.h"

#include <QEvent>

namespace wexen::settings {

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
}

int WrappedLabel::heightForWidth(int width) const {
    for (const Entry& entry : heights_)
        if (entry.width == width)
            return entry.height;
    const int height = QLabel::heightForWidth(width);
    heights_[next_] = {width, height};
    next_ = (next_ + 1) % heights_.size();
    return height;
}

bool WrappedLabel::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
        heights_ = {};
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

} // namespace wexen::settings
