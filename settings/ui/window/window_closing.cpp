// SettingsWindow: whether the window may close, the save question, and what
// closing releases.
#include "settings/ui/window/settings_window.h"

#include "settings/backend/backend_client.h"
#include "settings/ui/controls/notice_bar.h"
#include "settings/ui/form/settings_form.h"

#include <QCloseEvent>

namespace wexen::settings {

void SettingsWindow::OnClosing(QCloseEvent& event) {
    if (closed_)
        return;
    // A clean idle window, or one without a snapshot, closes at once.
    if (closeConfirmed_ || (DirtyCount() == 0 && !busy_) || !ActiveSnapshot()) {
        event.accept();
        return;
    }
    event.ignore();
    if (dialogOpen_)
        return; // the question on screen is answered first
    if (!busy_) {
        Launch(ConfirmCloseAsync());
        return;
    }
    noticeBar_->SetTitle("An operation is in progress");
    noticeBar_->SetMessage("Wait for it to finish before closing this window.");
    noticeBar_->SetSeverity(NoticeSeverity::Informational);
    noticeBar_->SetOpen(true);
}

QCoro::Task<> SettingsWindow::ConfirmCloseAsync() {
    dialogOpen_ = true;
    RefreshStatus();
    const DialogResult answer = co_await AskAsync(
        Dialog("Save your changes?",
               pickerPage_ ? "Your favorites have unsaved changes."
                           : "Your terminal settings have unsaved changes.",
               "Save", "Discard"));
    dialogOpen_ = false;
    RefreshStatus();
    if (answer == DialogResult::Primary) {
        if (co_await SaveAsync()) {
            closeConfirmed_ = true;
            close();
        }
    } else if (answer == DialogResult::Secondary) {
        closeConfirmed_ = true;
        close();
    }
}

void SettingsWindow::OnClosed() {
    if (closed_)
        return;
    closed_ = true;
    form_->Dispose();
    // Disposing never raises; an operation still waiting on the client ends
    // with its object-disposed error, which is only logged now.
    if (startingClient_)
        startingClient_->Dispose();
    if (client_)
        client_->Dispose();
    // The favorites window keeps running; only the handle goes.
    favoritesProcess_.Release();
    CheckFinished();
}

} // namespace wexen::settings
