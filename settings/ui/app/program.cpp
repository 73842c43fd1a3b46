#include "settings/ui/app/program.h"

#include "settings/backend/errors.h"
#include "settings/backend/diagnostics.h"
#include "settings/ui/app/launch_options.h"
#include "settings/ui/app/settings_application.h"

#include <QMessageBox>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace wexen::settings {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Platforms on which nobody could see or dismiss a message box.
bool HeadlessPlatform() {
    const QString name = QGuiApplication::platformName();
    return name == "offscreen" || name == "minimal";
}

// The message box of the fatal path: no owner, the message as plain text,
// "Wexen Settings", an OK button and the error icon.
void ShowFatalMessage(const std::string& message, const char* programName) {
    if (!HasDisplay())
        return;
    std::unique_ptr<QApplication> own;
    if (!QApplication::instance()) {
        static int argc = 1;
        static char* argv[] = {const_cast<char*>(programName), nullptr};
        own = std::make_unique<QApplication>(argc, argv);
    }
    if (HeadlessPlatform())
        return;
    QMessageBox box(QMessageBox::Critical, "Wexen Settings", QString::fromStdString(message),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::string MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Wexen Settings could not start.";
    }
}

} // namespace

bool HasDisplay(const std::map<std::string, std::string>& environment) {
    const auto value = [&](const char* name) {
        const auto found = environment.find(name);
        return found == environment.end() ? std::string() : found->second;
    };
    const bool x11 = !value("DISPLAY").empty();
    const bool wayland = !value("WAYLAND_DISPLAY").empty();
    // "xcb" and "wayland" need their display; other named platforms
    // (offscreen, minimal, eglfs, vnc, ...) need none.
    const std::string platform = value("QT_QPA_PLATFORM");
    const std::string name = platform.substr(0, platform.find(':'));
    if (name.empty())
        return x11 || wayland;
    if (name == "xcb")
        return x11;
    if (name.rfind("wayland", 0) == 0)
        return wayland;
    return true;
}

bool HasDisplay() {
    return HasDisplay({{"QT_QPA_PLATFORM", Environment("QT_QPA_PLATFORM")},
                       {"DISPLAY", Environment("DISPLAY")},
                       {"WAYLAND_DISPLAY", Environment("WAYLAND_DISPLAY")}});
}

int RunProgram(int argc, char** argv) {
    const char* programName = argc > 0 && argv[0] ? argv[0] : "wexen-settings";
    std::exception_ptr failure;
    try {
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        const LaunchOptions options =
            ParseLaunchOptions(arguments, std::filesystem::current_path());
        if (!HasDisplay())
            throw InvalidOperationError(
                "Wexen Settings needs a graphical display, and none was found "
                "(DISPLAY and WAYLAND_DISPLAY are not set).");
        // Qt sees only the program name; the options above are ours alone.
        int qtArgc = 1;
        char* qtArgv[] = {const_cast<char*>(programName), nullptr};
        SettingsApplication application(qtArgc, qtArgv, options.activePath, options.pickerPath,
                                        options.pickerPage);
        application.OnLaunched();
        application.exec();
        return 0;
    } catch (...) {
        failure = std::current_exception();
    }
    SettingsDiagnostics::Write(failure);
    ShowFatalMessage(MessageOf(failure), programName);
    return 1;
}

} // namespace wexen::settings
