#include "settings/ui/controls/ui_test_support.h"

#include "settings/backend/diagnostics.h"
#include "settings/backend/task_test_support.h"
#include "settings/ui/controls/app_resources.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdlib>
#include <utility>

namespace wexen::settings::testing {

QApplication& TestApp() {
    static QApplication* app = [] {
        // A private home for the diagnostic log and Qt's runtime files.
        static QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            QDir(home.path()).mkdir("runtime");
            QFile::setPermissions(home.path() + "/runtime",
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", (home.path() + "/runtime").toUtf8());
        }
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "settings_ui_tests";
        static char* argv[] = {name, nullptr};
        auto* created = new QApplication(argc, argv);
        InitializeResources();
        return created;
    }();
    return *app;
}

std::string ReadDiagnosticLog() {
    TestApp();
    QFile file(QString::fromStdString(
        SettingsDiagnostics::LogFile(SettingsDiagnostics::DefaultFolder()).string()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    TestApp();
    // Objects deleted later go after each pass, as they would in a running
    // application; a plain pass of the loop leaves them.
    bool looked = false;
    return test_support::RunEventsUntil(
        [&] {
            if (std::exchange(looked, true))
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return done();
        },
        timeout);
}

void Settle(std::chrono::milliseconds time) {
    TestApp();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < time.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace wexen::settings::testing
