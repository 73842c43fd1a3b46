#include "settings/ui/controls/panel_fill.h"

#include <QApplication>

namespace wexen::settings {

PanelFill::PanelFill(QWidget& panel) : layout_(panel.layout()) {
    if (layout_)
        layout_->setEnabled(false);
    // Hiding it would take the keyboard focus from a widget inside it.
    QWidget* focus = QApplication::focusWidget();
    if (panel.isVisible() && !(focus && panel.isAncestorOf(focus))) {
        hidden_ = &panel;
        panel.hide();
    }
}

PanelFill::~PanelFill() {
    // Shown again while its layout is still off, so that showing it does not
    // lay it out at once: the one pass below does.
    if (hidden_)
        hidden_->show();
    if (!layout_)
        return;
    layout_->setEnabled(true);
    // The changes have asked for one layout pass; make sure of it also when
    // they left the layout's own state as it was.
    layout_->invalidate();
}

DiscardedWidgets::~DiscardedWidgets() {
    if (holder_)
        holder_->deleteLater();
}

void DiscardedWidgets::Add(QWidget* widget) {
    if (!holder_)
        holder_ = new QWidget;
    widget->hide();
    widget->setParent(holder_);
}

} // namespace wexen::settings
