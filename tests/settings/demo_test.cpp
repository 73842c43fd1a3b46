// The settings demo as the README starts it: demo/settings-demo.sh with the
// test build's programs, on a private X server, under the sanitizer options
// that this test inherits (those that ./run sets for every test).
#include "tests/settings/x_server.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(SettingsDemo, OpensTheWindowAndClosesWithoutAReport) {
    wexen::settings::testing::XServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());

    // Qt picks its platform from the display, as on a desktop.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("DISPLAY", QString::fromStdString(server.Display()));
    environment.insert("WEXEN_DEMO_DIR", work.path());
    environment.insert("XDG_DATA_HOME", work.filePath("data"));
    QProcess demo;
    demo.setProcessEnvironment(environment);
    demo.start(WEXEN_SOURCE_DIR "/demo/settings-demo.sh", {WEXEN_OUT_DIR});
    ASSERT_TRUE(demo.waitForStarted(30000));

    // The script hands its process over to the program.
    const auto pid = static_cast<pid_t>(demo.processId());
    const std::string title = "Wexen Settings";
    const auto shown = [&] {
        const auto titles = server.WindowTitles(pid);
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    };
    for (int i = 0; i < 600 && !shown(); ++i)
        if (demo.waitForFinished(100))
            break; // it ended without a window
    ASSERT_TRUE(shown()) << "no window titled " << title << "\n" << demo.readAllStandardError().toStdString();
    // The form comes from the backend after the window shows; a person closes
    // it once it is there. One still busy asks to wait, so the close is
    // asked again while it shows.
    demo.waitForFinished(2000);
    for (int i = 0; i < 600 && !demo.waitForFinished(100); ++i)
        server.CloseWindow(pid, title);
    if (demo.state() != QProcess::NotRunning) {
        demo.kill();
        FAIL() << "the window did not close";
    }

    const std::string output = demo.readAllStandardOutput().toStdString();
    const std::string errors = demo.readAllStandardError().toStdString();
    EXPECT_EQ(demo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(demo.exitCode(), 0) << errors;
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        EXPECT_EQ(errors.find(report), std::string::npos) << errors;
    EXPECT_NE(output.find("Editing " + work.filePath("wexen.toml").toStdString()), std::string::npos) << output;
}

} // namespace
