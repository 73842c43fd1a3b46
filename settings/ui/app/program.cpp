#include "settings/ui/app/program.h"

#include "settings/backend/errors.h"
#include "settings/backend/diagnostics.h"
#include "settings/ui/app/display_check.h"
#include "settings/ui/app/launch_options.h"
#include "settings/ui/app/settings_application.h"

#include <QMessageBox>

#include <filesystem>
#include <vector>

namespace wexen::settings {

namespace {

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
    ReleaseDisplayCheck();
    if (HeadlessPlatform())
        return;
    QMessageBox box(QMessageBox::Critical, "Wexen Settings", QString::fromStdString(message),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

int RunProgram(int argc, char** argv) {
    const char* programName = argc > 0 && argv[0] ? argv[0] : "wexen-settings";
    std::exception_ptr failure;
    try {
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        const LaunchOptions options =
            ParseLaunchOptions(arguments, std::filesystem::current_path());
        // Qt would abort inside its platform plugin, out of reach of the fatal path.
        if (const auto problem = DisplayProblem())
            throw InvalidOperationError(*problem);
        // Qt sees only the program name; the options above are ours alone.
        int qtArgc = 1;
        char* qtArgv[] = {const_cast<char*>(programName), nullptr};
        SettingsApplication application(qtArgc, qtArgv, options.activePath, options.pickerPath,
                                        options.pickerPage);
        ReleaseDisplayCheck(); // Qt has its own connection now
        application.OnLaunched();
        application.exec();
        return 0;
    } catch (...) {
        failure = std::current_exception();
    }
    SettingsDiagnostics::Write(failure);
    ShowFatalMessage(MessageOf(failure, "Wexen Settings could not start."), programName);
    return 1;
}

} // namespace wexen::settings
