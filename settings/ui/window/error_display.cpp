// SettingsWindow: which errors are operational, how they are logged and
// shown, and the question dialog of every question the window asks.
#include "settings/ui/window/settings_window.h"

#include "settings/backend/backend_client.h"
#include "settings/backend/errors.h"
#include "settings/ui/controls/notice_bar.h"
#include "settings/backend/diagnostics.h"

#include <QCoro/QCoroTimer>
#include <QPushButton>

namespace wexen::settings {

namespace {

constexpr const char* kStoppedText =
    "The settings backend stopped unexpectedly. See the Wexen diagnostic logs.";
constexpr const char* kDraftKeptText =
    " Your draft has been kept. Reload reconnects and reads the file; an interrupted save may "
    "already have completed, so check the file before retrying.";

// A backend that ended its stream has stopped; it says nothing of its own.
std::string ShownMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const EndOfStreamError&) {
        return kStoppedText;
    } catch (...) {
        return MessageOf(std::current_exception(), "An unknown error occurred.");
    }
}

} // namespace

bool SettingsWindow::IsOperationalError(std::exception_ptr error) { return IsOperational(error); }

void SettingsWindow::ShowError(std::exception_ptr error) {
    SettingsDiagnostics::Write(error);
    if (closed_)
        return;
    std::string message = ShownMessage(error);
    if (ClientFaulted())
        message += kDraftKeptText;
    noticeBar_->SetTitle("Settings could not be saved or loaded");
    noticeBar_->SetMessage(QString::fromStdString(message));
    noticeBar_->SetSeverity(NoticeSeverity::Error);
    noticeBar_->SetOpen(true);
    RefreshStatus();
}

QuestionDialog* SettingsWindow::Dialog(const QString& title, const QString& content,
                                       const QString& primary, const QString& secondary) {
    auto* dialog = new QuestionDialog(this, title, content, primary, secondary);
    // With a faulted client the close question offers only Discard and Cancel.
    dialog->SetPrimaryButtonEnabled(!(primary == "Save" && ClientFaulted()));
    return dialog;
}

QCoro::Task<DialogResult> SettingsWindow::AskAsync(QuestionDialog* dialog) {
    const DialogResult answer = co_await dialog->ShowAsync();
    // Leave the dialog's own signal before the caller goes on (it may close the window).
    dialog->deleteLater();
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return answer;
}

} // namespace wexen::settings
