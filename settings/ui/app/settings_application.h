#pragma once
// The application object of wexen-settings: loads the resources once, logs
// errors that nothing else handled, and opens the one window of the process.

#include "settings/ui/form/raise_channel.h"
#include "settings/ui/window/settings_window.h"

#include <QApplication>

#include <memory>
#include <optional>
#include <string>

namespace wexen::settings {

class SettingsApplication : public QApplication {
    Q_OBJECT
public:
    // `argc` and `argv` hold only the program name: the program's own
    // options are never Qt's.
    SettingsApplication(int& argc, char** argv, std::string activePath,
                        std::optional<std::string> pickerPath, bool pickerPage,
                        SettingsWindow::ClientFactory clientFactory = {});
    ~SettingsApplication() override;

    // Loads the application resources; later calls do nothing.
    void InitializeComponent();
    // Creates, shows and activates the window, then starts its first load
    // without waiting for it. The application quits once the window has
    // closed and its operations have ended.
    void OnLaunched();

    SettingsWindow* Window() const { return window_.get(); }

    // The unhandled-error handler: an error escaping an event handler is
    // logged and the event loop runs on.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::string activePath_;
    std::optional<std::string> pickerPath_;
    bool pickerPage_;
    SettingsWindow::ClientFactory clientFactory_;
    bool resourcesLoaded_ = false;
    std::unique_ptr<SettingsWindow> window_;
    // The favorites window answers its starter's requests to come to the front.
    std::unique_ptr<RaiseListener> raiseListener_;
};

} // namespace wexen::settings
