// The settings demo as the README starts it: demo/settings-demo.sh with the
// test build's programs, on a private X server, under the sanitizer options
// that this test inherits (those that ./run sets for every test).
#include "tests/settings/x_server.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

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
    demo.setReadChannel(QProcess::StandardError);

    // The script hands its process over to the program.
    const auto pid = static_cast<pid_t>(demo.processId());
    const std::string title = "Wexen Settings";
    const bool shown = server.WaitForWindow(pid, title, std::chrono::seconds(60),
                                            [&] { return demo.waitForFinished(0); });
    ASSERT_TRUE(shown) << "no window titled " << title << "\n" << demo.readAllStandardError().toStdString();

    // A person closes the window once the form is there. The program passes
    // on what its backend writes to standard error, and the stand-in backend
    // says "serving" once it has sent the document.
    const std::string served = "wexen settings host: serving " + work.filePath("wexen.toml").toStdString();
    std::string errors = demo.readAllStandardError().toStdString();
    while (errors.find(served) == std::string::npos && demo.waitForReadyRead(30000))
        errors += demo.readAllStandardError().toStdString();
    ASSERT_NE(errors.find(served), std::string::npos) << errors;

    ASSERT_TRUE(server.CloseWindow(pid, title));
    if (!demo.waitForFinished(5000)) {
        demo.kill();
        demo.waitForFinished(10000);
        FAIL() << "the window did not close within 5 s of one close request\n" << errors;
    }

    const std::string output = demo.readAllStandardOutput().toStdString();
    errors += demo.readAllStandardError().toStdString();
    EXPECT_EQ(demo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(demo.exitCode(), 0) << errors;
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        EXPECT_EQ(errors.find(report), std::string::npos) << errors;
    EXPECT_NE(output.find("Editing " + work.filePath("wexen.toml").toStdString()), std::string::npos) << output;
}

} // namespace
