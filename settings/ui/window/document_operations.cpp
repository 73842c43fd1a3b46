// SettingsWindow: the operations that move the document between the window
// and the backend: first load, section load, save, reload with its question,
// reconnection after a fault, and asking the backend to open the file.
//
// Every backend operation sets `busy` before its first wait and clears it at
// the end however it ends, a load as soon as its snapshot is adopted (before
// the page is built); operational errors are shown in the notice bar, every
// other error travels on after `busy` has been cleared.
#include "settings/ui/window/settings_window.h"

#include "settings/backend/backend_client.h"
#include "settings/backend/errors.h"
#include "settings/ui/controls/content_host.h"
#include "settings/ui/controls/notice_bar.h"
#include "settings/ui/favorites/picker_favorites_editor.h"

#include <QLabel>

namespace wexen::settings {

namespace {

// Clears `busy` and refreshes when the operation's frame ends, however it ends.
class BusyScope {
public:
    // `waits`: whether the operation may wait. One that cannot is never seen
    // busy, and disabling the page and enabling it again would walk every
    // card built so far, hidden ones too, twice.
    BusyScope(bool& busy, SettingsWindow& window, bool waits = true) : busy_(busy), window_(window) {
        busy_ = true;
        if (waits)
            window_.RefreshStatus();
    }
    ~BusyScope() { End(); }
    void End() {
        if (ended_)
            return;
        ended_ = true;
        busy_ = false;
        window_.RefreshStatus();
    }

private:
    bool& busy_;
    SettingsWindow& window_;
    bool ended_ = false;
};

// Shows an operational error in the notice bar; any other error travels on,
// after `busy` has been cleared.
void ShowOrRethrow(SettingsWindow& window, BusyScope& scope, std::exception_ptr failure) {
    if (!SettingsWindow::IsOperationalError(failure)) {
        scope.End();
        std::rethrow_exception(failure);
    }
    window.ShowError(failure);
}

} // namespace

std::shared_ptr<BackendClient> SettingsWindow::NewClient() const {
    return clientFactory_ ? clientFactory_() : std::make_shared<BackendClient>();
}

bool SettingsWindow::ClientFaulted() const { return client_ && client_->Faulted(); }

QCoro::Task<> SettingsWindow::InitializeAsync() { co_await LoadActiveAsync(); }

QCoro::Task<> SettingsWindow::LoadActiveAsync() {
    // With a snapshot (a section change) nothing is awaited.
    BusyScope scope(busy_, *this, !ActiveSnapshot());
    std::exception_ptr failure;
    try {
        noticeBar_->SetOpen(false);
        // Adopting a snapshot renders the form in main mode; the page is
        // built once.
        bool rendered = false;
        if (!ActiveSnapshot()) {
            const bool startedBefore = std::exchange(started_, true);
            std::shared_ptr<SettingsSnapshot> snapshot;
            if (startedBefore) {
                snapshot = co_await ReloadSnapshotAsync();
            } else {
                const auto client = client_; // alive across the wait
                try {
                    snapshot = co_await client->StartAsync(launchPath_, pickerPage_);
                    clientHasBackend_ = client == client_;
                } catch (const BackendException&) {
                    clientHasBackend_ = client == client_; // the backend runs and can reload
                    throw;
                }
            }
            LoadSnapshot(std::move(snapshot), [&scope] { scope.End(); });
            rendered = !favorites_;
        }
        if (!rendered)
            RenderFields();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        ShowOrRethrow(*this, scope, failure);
        ShowLoadFailure();
    }
}

void SettingsWindow::ShowLoadFailure() {
    if (closed_)
        return;
    pageDescription_->setText("The configuration could not be loaded. See the error details below.");
    contentHost_->SetContent(contentGrid_);
    PresentPreview(false);
    ClearFieldsPanel();
}

QCoro::Task<std::shared_ptr<SettingsSnapshot>> SettingsWindow::ReloadSnapshotAsync() {
    // A faulted client, or one whose backend never came up, is replaced.
    if (!client_->Faulted() && clientHasBackend_) {
        const auto client = client_;
        co_return co_await client->ReloadAsync();
    }
    const auto active = ActiveSnapshot();
    const std::string path = active && active->Path ? *active->Path : launchPath_;
    const auto fresh = NewClient();
    startingClient_ = fresh; // a close meanwhile disposes it too
    std::shared_ptr<SettingsSnapshot> snapshot;
    std::exception_ptr failure;
    try {
        snapshot = co_await fresh->StartAsync(path, pickerPage_);
    } catch (...) {
        failure = std::current_exception();
    }
    startingClient_.reset();
    if (failure || closed_) {
        fresh->Dispose();
        if (failure)
            std::rethrow_exception(failure);
        throw ObjectDisposedError("BackendClient");
    }
    const auto old = std::exchange(client_, fresh);
    clientHasBackend_ = true;
    old->Dispose(); // its backend is already gone
    co_return snapshot;
}

QCoro::Task<bool> SettingsWindow::SaveAsync() {
    const auto snapshot = ActiveSnapshot();
    if (busy_ || dialogOpen_ || !snapshot || DirtyCount() == 0)
        co_return false;
    BusyScope scope(busy_, *this);
    std::exception_ptr failure;
    try {
        const auto client = client_;
        const auto saved = co_await client->SaveAsync(*snapshot);
        // The favorites page takes the saved favorites as its draft and
        // baseline; in main mode the saved states become the baseline and
        // the draft on screen stays.
        if (favorites_)
            favorites_->Load(saved);
        else
            AdoptSavedBaseline(*saved);
        noticeBar_->SetTitle("Saved");
        noticeBar_->SetMessage(pickerPage_
                                   ? "Picker favorites saved. Changes apply the next time the "
                                     "picker opens."
                                   : "Restart Wexen to apply your settings. Running panes have "
                                     "not been interrupted.");
        noticeBar_->SetSeverity(NoticeSeverity::Success);
        noticeBar_->SetOpen(true);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    ShowOrRethrow(*this, scope, failure); // the draft is kept as it is
    co_return false;
}

QCoro::Task<> SettingsWindow::ReloadAsync() {
    if (busy_ || dialogOpen_)
        co_return;
    if (DirtyCount() > 0) {
        dialogOpen_ = true;
        RefreshStatus();
        const DialogResult answer = co_await AskAsync(Dialog(
            "Reload configuration?", "Your unsaved changes will be discarded.", "Reload"));
        dialogOpen_ = false;
        RefreshStatus();
        if (answer != DialogResult::Primary)
            co_return;
    }
    BusyScope scope(busy_, *this);
    std::exception_ptr failure;
    try {
        LoadSnapshot(co_await ReloadSnapshotAsync(), [&scope] { scope.End(); });
        noticeBar_->SetOpen(false);
        if (pickerPage_)
            RenderFields();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        ShowOrRethrow(*this, scope, failure);
    }
}

QCoro::Task<> SettingsWindow::OpenFileAsync() {
    if (busy_ || dialogOpen_)
        co_return;
    BusyScope scope(busy_, *this);
    std::exception_ptr failure;
    try {
        const auto client = client_;
        co_await client->OpenFileAsync();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        ShowOrRethrow(*this, scope, failure);
    }
}

} // namespace wexen::settings
