#include "settings/ui/window/focus_keeper.h"

namespace wexen::settings {

namespace {

bool CanTakeFocus(const QWidget* widget, const QWidget& window) {
    return widget && widget->window() == &window && widget->isEnabled() && widget->isVisible();
}

} // namespace

void FocusKeeper::Apply(bool contentEnabled, const std::function<void()>& change) {
    if (contentEnabled == contentEnabled_) {
        change();
        return;
    }
    contentEnabled_ = contentEnabled;
    if (!contentEnabled) {
        focused_ = window_.focusWidget();
        change();
        parked_ = window_.focusWidget();
        return;
    }
    change();
    QWidget* now = window_.focusWidget();
    const bool movedSince = now != parked_ && CanTakeFocus(now, window_);
    if (!movedSince && CanTakeFocus(focused_, window_))
        focused_->setFocus(Qt::OtherFocusReason);
    focused_ = parked_ = nullptr;
}

} // namespace wexen::settings
