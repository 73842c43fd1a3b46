#include "settings/ui/controls/navigation_view.h"

#include "settings/ui/controls/glyph_icon.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace wexen::settings {

namespace {

constexpr int kItemPaddingY = 6;

// An item with a widget of its own (setItemWidget) gives its size hint for
// that widget; the widget is placed inside the item's padding, so the item
// grows by the padding to give the widget its whole hint.
class PaddedItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        if (index.data(Qt::SizeHintRole).isValid())
            hint.rheight() += 2 * kItemPaddingY;
        return hint;
    }
};

} // namespace

NavigationView::NavigationView(QWidget* parent) : QWidget(parent) {
    pane_ = new QWidget(this);
    pane_->setObjectName("NavigationPane");
    paneLayout_ = new QVBoxLayout(pane_);
    paneLayout_->setContentsMargins(4, 4, 4, 4);
    paneLayout_->setSpacing(6);

    menuButton_ = new QToolButton(this);
    menuButton_->setObjectName("TogglePaneButton");
    menuButton_->setAccessibleName("Open Navigation");
    menuButton_->setText("\u2630");
    menuButton_->setAutoRaise(true);
    menuButton_->setFixedSize(40, 36);
    connect(menuButton_, &QToolButton::clicked, this, [this] { SetPaneOpen(!paneOpen_); });

    items_ = new QListWidget(pane_);
    items_->setObjectName("MenuItems");
    items_->setFrameShape(QFrame::NoFrame);
    items_->setSelectionMode(QAbstractItemView::SingleSelection);
    items_->setIconSize(QSize(16, 16));
    items_->setSpacing(2);
    items_->setStyleSheet(QString("QListWidget { background: transparent; }"
                                  " QListWidget::item { padding: %1px 8px; border-radius: 4px; }"
                                  " QListWidget::item:selected { background: #e6e6e6; color: #1b1b1b; }")
                              .arg(kItemPaddingY));
    items_->setItemDelegate(new PaddedItemDelegate(items_));
    connect(items_, &QListWidget::itemSelectionChanged, this,
            [this] { emit SelectionChanged(SelectedItem()); });

    paneLayout_->addSpacing(36); // room for the menu button above the search box
    paneLayout_->addWidget(items_, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pane_);
    UpdatePane();
}

void NavigationView::SetSearchBox(QLineEdit* box) {
    searchBox_ = box;
    box->setParent(pane_);
    paneLayout_->insertWidget(1, box);
    UpdatePane();
}

void NavigationView::SetPaneHeader(QWidget* header) { ReplacePaneWidget(paneHeader_, header, false); }

void NavigationView::SetPaneFooter(QWidget* footer) { ReplacePaneWidget(paneFooter_, footer, true); }

void NavigationView::ReplacePaneWidget(QWidget*& slot, QWidget* widget, bool belowItems) {
    if (slot == widget)
        return;
    if (slot) {
        paneLayout_->removeWidget(slot);
        delete slot;
    }
    slot = widget;
    if (widget) {
        widget->setParent(pane_);
        const int itemsAt = paneLayout_->indexOf(items_);
        paneLayout_->insertWidget(belowItems ? itemsAt + 1 : itemsAt, widget);
    }
    UpdatePane();
}

void NavigationView::SetContent(QWidget* content) {
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    if (content_)
        layout->removeWidget(content_);
    content_ = content;
    layout->addWidget(content, 1);
    menuButton_->raise();
}

void NavigationView::SetOpenPaneLength(int length) {
    openPaneLength_ = length;
    UpdatePane();
}

void NavigationView::SetPaneOpen(bool open) {
    paneOpen_ = open;
    UpdatePane();
}

QListWidgetItem* NavigationView::AddItem(const QString& label, const QString& tag, char32_t glyph,
                                         const QString& automationId) {
    auto* item = new QListWidgetItem(GlyphIcon(glyph), label);
    item->setData(kTagRole, tag);
    item->setData(kAutomationIdRole, automationId);
    item->setData(kGlyphRole, static_cast<uint>(glyph));
    item->setData(kLabelRole, label);
    item->setData(Qt::AccessibleTextRole, label);
    items_->addItem(item);
    UpdatePane();
    return item;
}

void NavigationView::ClearItems() { items_->clear(); }

QListWidgetItem* NavigationView::FindItem(const QString& automationId) const {
    for (int i = 0; i < items_->count(); ++i)
        if (items_->item(i)->data(kAutomationIdRole).toString() == automationId)
            return items_->item(i);
    return nullptr;
}

QListWidgetItem* NavigationView::SelectedItem() const {
    const auto selected = items_->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

void NavigationView::SelectItem(QListWidgetItem* item) {
    if (item)
        items_->setCurrentItem(item);
    else
        items_->clearSelection();
}

void NavigationView::SetItemHidden(QListWidgetItem* item, bool hidden) { item->setHidden(hidden); }

void NavigationView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateMode();
}

void NavigationView::UpdateMode() {
    const int w = width();
    const DisplayMode mode = w >= 1008  ? DisplayMode::Expanded
                             : w >= 641 ? DisplayMode::Compact
                                        : DisplayMode::Minimal;
    if (mode == mode_)
        return;
    mode_ = mode;
    paneOpen_ = mode == DisplayMode::Expanded;
    UpdatePane();
    emit DisplayModeChanged(mode);
}

// Open: the whole pane. Closed: a strip of icons (Expanded, Compact) or
// only the menu button over the content (Minimal).
void NavigationView::UpdatePane() {
    const bool full = paneOpen_;
    const bool hidden = !paneOpen_ && mode_ == DisplayMode::Minimal;
    pane_->setVisible(!hidden);
    pane_->setFixedWidth(full ? openPaneLength_ : CompactPaneLength());
    for (QWidget* element : {static_cast<QWidget*>(searchBox_), paneHeader_, paneFooter_})
        if (element)
            element->setVisible(full);
    for (int i = 0; i < items_->count(); ++i) {
        QListWidgetItem* item = items_->item(i);
        item->setText(full ? item->data(kLabelRole).toString() : QString());
    }
    menuButton_->move(4, 4);
    menuButton_->raise();
}

} // namespace wexen::settings
