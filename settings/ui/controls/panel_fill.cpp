#include "settings/ui/controls/panel_fill.h"

namespace wexen::settings {

PanelFill::PanelFill(QWidget& panel) : layout_(panel.layout()) {
    if (layout_)
        layout_->setEnabled(false);
}

PanelFill::~PanelFill() {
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
