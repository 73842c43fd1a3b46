#include "settings/ui/controls/panel_fill.h"

#include <QApplication>
#include <QScrollArea>

namespace wexen::settings {

namespace {

QScrollArea* ScrollAreaAround(QWidget& panel) {
    QWidget* viewport = panel.parentWidget();
    auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == &panel ? area : nullptr;
}

} // namespace

PanelFill::PanelFill(QWidget& panel, Changes changes) : panel_(&panel), layout_(panel.layout()) {
    if (layout_)
        layout_->setEnabled(false);
    // Hiding it would take the keyboard focus from a widget inside it.
    QWidget* focus = QApplication::focusWidget();
    if (changes == Changes::ShowAndHide && panel.isVisible() && !(focus && panel.isAncestorOf(focus))) {
        hidden_ = &panel;
        panel.hide();
    }
}

PanelFill::~PanelFill() {
    if (QScrollArea* area = panel_ && layout_ ? ScrollAreaAround(*panel_) : nullptr) {
        // The scroll area sizes the panel, a scroll bar more or less
        // included, and the panel is laid out once at that size, before it
        // is shown or painted again. Shown first, each new child would lay
        // itself out at the size it was made with, and again when the panel
        // places it; left in sight, the next picture would show the panel
        // at its old size, and the scroll area would size it only after,
        // for a second picture.
        layout_->setEnabled(true);
        layout_->invalidate();
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(area, &request);
        layout_->activate();
        // A widget that the pass resized has laid itself out; one whose
        // size stayed would wait for the event loop, after the picture.
        for (int index = 0; index < layout_->count(); ++index)
            if (QWidget* child = layout_->itemAt(index)->widget(); child && child->layout())
                child->layout()->activate();
        if (hidden_)
            hidden_->show();
        return;
    }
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
