#pragma once
// Filling a panel of widgets in bulk. A widget shown in a visible panel makes
// Qt lay the whole panel out again at once, and each widget moved to another
// parent walks the window's focus chain and is polished again; a page of many
// cards must do neither once per card.

#include <QLayout>
#include <QPointer>
#include <QWidget>

namespace wexen::settings {

// While a PanelFill lives, `panel` does not lay itself out and, unless the
// keyboard focus is inside it, is hidden: a card shown in a visible window
// asks the window system where the pointer is, each time. When it ends, the
// panel is laid out once and shown again: at once, at the size its scroll
// area gives it, when it is what a scroll area scrolls, whether it was
// hidden or not; otherwise on the next pass of the event loop. Hiding and
// showing the panel visits only the widgets it shows.
class PanelFill {
public:
    // A fill that only hides some of what the panel shows leaves it in sight:
    // hiding a widget does not ask where the pointer is, and hiding the panel
    // would hide everything it keeps showing, and show it again.
    enum class Changes { ShowAndHide, OnlyHide };

    explicit PanelFill(QWidget& panel, Changes changes = Changes::ShowAndHide);
    ~PanelFill();
    PanelFill(const PanelFill&) = delete;
    PanelFill& operator=(const PanelFill&) = delete;

private:
    QPointer<QWidget> panel_;
    QPointer<QLayout> layout_;
    QPointer<QWidget> hidden_;
};

// Widgets that leave a page together: out of sight and out of the page's
// window at once, and deleted together once the event that led here has
// ended (it may have come from one of them).
class DiscardedWidgets {
public:
    DiscardedWidgets() = default;
    ~DiscardedWidgets();
    DiscardedWidgets(const DiscardedWidgets&) = delete;
    DiscardedWidgets& operator=(const DiscardedWidgets&) = delete;

    // Hides `widget` and parks it in a holder that is never shown.
    void Add(QWidget* widget);

private:
    QWidget* holder_ = nullptr;
};

} // namespace wexen::settings
