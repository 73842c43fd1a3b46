// The built wexen-settings as a process: option errors, the display check,
// a normal start and close, the arguments its backend receives, and the
// window title on a real X server.
#include "tests/settings/x_server.h"
#include "tests/support/temporary_folder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// WEXEN_OUT_DIR is a string literal that the build defines, so it joins the next literal at
// compile time. Both programs have to be built before these tests run.
const fs::path kProgram = WEXEN_OUT_DIR "/settings/wexen-settings";
const fs::path kScriptedBackend = WEXEN_OUT_DIR "/testing/scripted-backend";

// QProcess gives a meaningful exit code just for a process that ended normally, so the status is
// kept beside the code. The defaults stand for a failed run.
struct Outcome {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    std::string standardError;
};

// Keeps the variables of the test run, but draws offscreen and moves the user data folder to
// `home`, so a test doesn't touch the data of the user who runs it.
QProcessEnvironment Environment(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_DATA_HOME", home);
    return environment;
}

// For a program that ends by itself, within 60 seconds. Standard error is read after the end, when
// the output is complete.
Outcome RunProgram(const fs::path& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(program.string()), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.exitStatus(), process.readAllStandardError().toStdString()};
}

TEST(SettingsProgram, OptionErrorsExitWithOne) {
    QTemporaryDir home;
    // Each row pairs the arguments with the expected message. The last one shows that
    // --picker-config without a --page is treated like no choice at all: it gets the same message
    // as the empty row.
    const std::pair<QStringList, std::string> rows[] = {
        {{}, "Launch Wexen Settings with --edit-config or --edit-picker-config."},
        {{"--config"}, "A settings launch option is missing its value."},
        {{"--config", "a", "--config", "b"}, "Invalid settings launch option."},
        {{"--page", "window", "--config", "a"}, "Invalid settings launch option."},
        {{"-platform", "xcb"}, "Invalid settings launch option."},  // Qt's options are not taken
        {{"--picker-config", "p.toml"}, "Launch Wexen Settings with --edit-config or --edit-picker-config."},
    };
    for (const auto& [arguments, message] : rows) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome outcome = RunProgram(kProgram, arguments, Environment(home.path()));
        EXPECT_EQ(outcome.status, QProcess::NormalExit);
        EXPECT_EQ(outcome.exitCode, 1);
        // Searches for the message instead of comparing the whole output, so other lines on
        // standard error do no harm.
        EXPECT_NE(outcome.standardError.find(message), std::string::npos) << outcome.standardError;
    }
}

TEST(SettingsProgram, WithoutADisplayItExitsWithOneInsteadOfAborting) {
    QTemporaryDir home;
    QProcessEnvironment environment = Environment(home.path());
    // Environment() has set the offscreen platform, which would let the program start without a
    // display. Removing it together with both display variables leaves Qt nothing to connect to.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    const Outcome outcome = RunProgram(kProgram, {"--config", "/tmp/wexen.toml"}, environment);
    EXPECT_EQ(outcome.status, QProcess::NormalExit);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.standardError.find("needs a graphical display"), std::string::npos)
        << outcome.standardError;
}

// Every diagnostic log in the data folder `home`, one after the other.
std::string ReadLogs(const fs::path& home) {
    std::string text;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(home / "wexen" / "logs", error)) {
        std::ifstream in(entry.path());
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return text;
}

TEST(SettingsProgram, ADisplayNobodyServesTakesTheFatalPathInsteadOfAborting) {
    QTemporaryDir home;
    QProcessEnvironment environment = Environment(home.path());
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"})
        environment.remove(name);
    environment.insert("DISPLAY", ":987");
    const Outcome outcome = RunProgram(kProgram, {"--config", "/tmp/wexen.toml"}, environment);
    const std::string message = "Wexen Settings could not open the X display :987.";
    EXPECT_EQ(outcome.status, QProcess::NormalExit);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.standardError.find(message), std::string::npos) << outcome.standardError;
    EXPECT_NE(ReadLogs(home.path().toStdString()).find(message), std::string::npos);
}

// The program in <root>/settings/ beside the test backend at <root>/wexen, as
// it is installed beside the terminal host. Copies, not links: the program
// finds its backend from its own resolved location.
class InstalledLayout : public ::testing::Test {
protected:
    // Builds the installed layout in a new folder for each test. The owner's execute right is set
    // on both copies so that they can be started.
    void SetUp() override {
        root_ = fs::path(folder_.path().toStdString());
        fs::create_directories(root_ / "settings");
        fs::copy_file(kProgram, root_ / "settings" / "wexen-settings");
        fs::copy_file(kScriptedBackend, root_ / "wexen");
        for (const auto& file : {root_ / "settings" / "wexen-settings", root_ / "wexen"})
            fs::permissions(file, fs::perms::owner_all);
    }

    // A file that doesn't exist yet gives no lines, which lets StartAndClose poll for the record
    // before the backend has made it.
    std::vector<std::string> Lines(const fs::path& file) const {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Waits until `file` holds the line `line`.
    bool WaitForLine(const fs::path& file, const std::string& line) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            const auto lines = Lines(file);
            if (std::find(lines.begin(), lines.end(), line) != lines.end())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Starts the program in `root_`, waits until it has read its backend's
    // first snapshot (the script's "drained"), asks the window to close
    // (SIGTERM) and returns the outcome.
    Outcome StartAndClose(const QStringList& arguments, const fs::path& record) {
        QProcess process;
        process.setProcessEnvironment(Environment(QString::fromStdString((root_ / "home").string())));
        process.setWorkingDirectory(QString::fromStdString(root_.string()));
        process.start(QString::fromStdString((root_ / "settings" / "wexen-settings").string()), arguments);
        EXPECT_TRUE(process.waitForStarted(30000));
        // The program takes a frame in whole once its last byte is read, so
        // the window holds the snapshot before it sees the signal, and closes
        // as the user would close an idle window.
        EXPECT_TRUE(WaitForLine(record, "drained"));
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.exitStatus(), process.readAllStandardError().toStdString()};
    }

    QTemporaryDir folder_;
    fs::path root_;
};

void WriteScript(const fs::path& script, const fs::path& record, const std::string& document) {
    std::ofstream out(script);
    out << "record " << record.string() << "\n"
        << R"(frame {"ok":true,"snapshot":{"version":6,"path":")" << script.string()
        << R"(","sections":[],"fields":[],"document":")" << document
        << R"(","picker_path":null,"favorites":[]}})" << "\n"
        << "drained\n";
}

TEST_F(InstalledLayout, ANormalStartAndCloseExitsWithZero) {
    WriteScript(root_ / "doc.toml", root_ / "record", "terminal");
    // A relative path is made absolute against the working folder.
    const Outcome outcome = StartAndClose({"--config", "doc.toml"}, root_ / "record");
    EXPECT_EQ(outcome.status, QProcess::NormalExit);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    const auto lines = Lines(root_ / "record");
    // Three lines are needed for the checks of index 1 and 2. A fourth may follow but must not be
    // another argument; rfind with position 0 tests just the start of the line.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "arg --settings-host");
    EXPECT_EQ(lines[2], "arg " + (root_ / "doc.toml").string());
    EXPECT_TRUE(lines.size() < 4 || lines[3].rfind("arg ", 0) != 0) << lines[3];
    // The backend saw its input end: the client closed it on the way out.
    EXPECT_EQ(lines.back(), "end of input");
}

// ".." in a relative path is left to the system: through a symbolic link to
// a folder it leads beside the link's target, and that file is the one opened.
TEST_F(InstalledLayout, DotDotThroughASymbolicLinkReachesTheFileTheSystemOpens) {
    const fs::path work = wexen::test_files::MakeLinkedFolder(root_);
    // Only beside the link's target: read as text, the path would name <root>/work/doc.toml.
    WriteScript(root_ / "real" / "doc.toml", root_ / "record", "terminal");

    const Outcome outcome = StartAndClose({"--config", "work/link/../doc.toml"}, root_ / "record");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    const auto lines = Lines(root_ / "record");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "arg " + (work / "link" / ".." / "doc.toml").string());
    EXPECT_TRUE(fs::equivalent(lines[2].substr(4), root_ / "real" / "doc.toml"));
}

TEST_F(InstalledLayout, TheFavoritesPageStartsItsBackendWithPicker) {
    WriteScript(root_ / "picker.wexen.toml", root_ / "record", "picker");
    const Outcome outcome = StartAndClose(
        {"--page", "picker-favorites", "--picker-config", QString::fromStdString((root_ / "picker.wexen.toml").string())},
        root_ / "record");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    const auto lines = Lines(root_ / "record");
    // One line more than in the terminal case, since picker mode adds a third argument after the
    // path.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "arg --settings-host");
    EXPECT_EQ(lines[2], "arg " + (root_ / "picker.wexen.toml").string());
    EXPECT_EQ(lines[3], "arg --picker");
}

// The title that reaches the window system is the window's own, with
// nothing of the application appended.
TEST_F(InstalledLayout, TheXServerShowsTheWindowsOwnTitle) {
    wexen::settings::testing::XServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    struct Row {
        std::string document;
        QStringList arguments;
        std::string title;
    };
    const std::string picker = (root_ / "picker.wexen.toml").string();
    const Row rows[] = {
        {"terminal", {"--config", "doc.toml"}, "Wexen Settings"},
        {"picker", {"--page", "picker-favorites", "--picker-config", QString::fromStdString(picker)},
         "Picker favorites"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        const fs::path document = root_ / (row.document == "picker" ? "picker.wexen.toml" : "doc.toml");
        WriteScript(document, root_ / ("record-" + row.document), row.document);
        QProcessEnvironment environment = Environment(QString::fromStdString((root_ / "home").string()));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", QString::fromStdString(server.Display()));
        environment.remove("WAYLAND_DISPLAY");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(root_.string()));
        process.start(QString::fromStdString((root_ / "settings" / "wexen-settings").string()), row.arguments);
        ASSERT_TRUE(process.waitForStarted(30000));

        const auto pid = static_cast<pid_t>(process.processId());
        EXPECT_TRUE(server.WaitForWindow(pid, row.title, std::chrono::seconds(60),
                                         [&] { return process.waitForFinished(0); }))
            << process.readAllStandardError().toStdString();
        const std::vector<std::string> titles = server.WindowTitles(pid);
        EXPECT_THAT(titles, ::testing::Contains(row.title));
        for (const std::string& title : titles)
            EXPECT_TRUE(title.find("Wexen Settings") == std::string::npos || title == row.title) << title;

        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        EXPECT_TRUE(process.waitForFinished(60000));
    }
}

} // namespace
