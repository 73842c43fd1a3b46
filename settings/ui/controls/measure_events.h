#pragma once
// The events after which a label that keeps its measures must measure again.

#include <QEvent>

namespace wexen::settings {

inline bool ChangesTextMeasures(const QEvent& event) {
    switch (event.type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
        return true;
    default:
        return false;
    }
}

} // namespace wexen::settings
