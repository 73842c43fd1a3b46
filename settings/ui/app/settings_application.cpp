#include "settings/ui/app/settings_application.h"

#include "settings/backend/diagnostics.h"
#include "settings/backend/errors.h"
#include "settings/ui/controls/app_resources.h"
#include "settings/ui/app/close_on_signal.h"
#include "settings/ui/window/error_log.h"

namespace wexen::settings {

SettingsApplication::SettingsApplication(int& argc, char** argv, std::string activePath,
                                         std::optional<std::string> pickerPath, bool pickerPage,
                                         SettingsWindow::ClientFactory clientFactory)
    : QApplication(argc, argv), activePath_(std::move(activePath)),
      pickerPath_(std::move(pickerPath)), pickerPage_(pickerPage),
      clientFactory_(std::move(clientFactory)) {
    setApplicationName("wexen-settings");
    // No display name: Qt would append it to every window title, and the
    // window's title is its own ("Picker favorites" on the favorites page).
    // The window decides when the program ends (after its operations resumed).
    setQuitOnLastWindowClosed(false);
    InitializeComponent();
}

SettingsApplication::~SettingsApplication() = default;

void SettingsApplication::InitializeComponent() {
    if (resourcesLoaded_)
        return;
    InitializeResources();
    resourcesLoaded_ = true;
}

void SettingsApplication::OnLaunched() {
    window_ = std::make_unique<SettingsWindow>(activePath_, pickerPath_, pickerPage_, clientFactory_);
    connect(window_.get(), &SettingsWindow::Finished, this, &QCoreApplication::quit,
            Qt::QueuedConnection);
    CloseOnTerminationSignals(*window_);
    window_->show();
    window_->activateWindow();
    window_->raise();
    if (pickerPage_) {
        try {
            raiseListener_ = std::make_unique<RaiseListener>([window = window_.get()] { RaiseWindow(window); });
        } catch (const Exception& error) {
            // The window works without it; only a second click cannot raise it.
            SettingsDiagnostics::Write(error);
        }
    }
    window_->Launch(window_->InitializeAsync());
}

bool SettingsApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportUnhandledError(std::current_exception());
        return false;
    }
}

} // namespace wexen::settings
