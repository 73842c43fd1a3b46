/*
 * Places a popup against its anchor from the popup's fresh size and the anchor's current position,
 * then shows it; Escape hides it again.
 */
#include "settings/ui/editors/flyout.h"

#include <QKeyEvent>
#include <QScreen>

#include <algorithm>

namespace wexen::settings {

Flyout::Flyout(QWidget* anchor) : QFrame(anchor, Qt::Popup), anchor_(anchor) {
    setFrameShape(QFrame::StyledPanel);
}

void Flyout::Open() {
    adjustSize();
    QPoint at = anchor_->mapToGlobal(QPoint(0, anchor_->height()));
    if (QScreen* screen = anchor_->screen()) {
        QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires, when the flyout is wider than the screen.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        if (at.y() + height() > area.bottom()) // no room below: open above
            at.setY(std::max(area.top(), anchor_->mapToGlobal(QPoint(0, 0)).y() - height()));
    }
    move(at);
    show();
}

void Flyout::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace wexen::settings
