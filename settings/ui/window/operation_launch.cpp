// SettingsWindow: operations started without waiting (clicks, accelerators,
// the section change, the first load and the close question). Each one keeps
// the window alive until it has ended, and no error ever leaves it into the
// event loop: what is not handled on the way is the unhandled-error log's.
#include "settings/ui/window/settings_window.h"

#include "settings/ui/window/error_log.h"

namespace wexen::settings {

void SettingsWindow::Launch(QCoro::Task<> operation) {
    ++pendingOperations_;
    Guarded(std::move(operation)); // runs on; its frame frees itself at the end
}

QCoro::Task<> SettingsWindow::Guarded(QCoro::Task<> operation) {
    std::exception_ptr escaped;
    try {
        co_await std::move(operation);
    } catch (...) {
        escaped = std::current_exception();
    }
    if (escaped)
        ReportUnhandledError(escaped);
    OperationEnded();
}

void SettingsWindow::RunHandler(const std::function<void()>& handler) {
    std::exception_ptr escaped;
    try {
        handler();
    } catch (...) {
        escaped = std::current_exception();
    }
    if (!escaped)
        return;
    if (IsOperationalError(escaped))
        ShowError(escaped);
    else
        ReportUnhandledError(escaped);
}

void SettingsWindow::OperationEnded() {
    --pendingOperations_;
    CheckFinished();
}

void SettingsWindow::CheckFinished() {
    if (IsFinished() && !finishedSent_) {
        finishedSent_ = true;
        emit Finished();
    }
}

} // namespace wexen::settings
