#pragma once
// A settings window on the offscreen platform, wired to the scripted test
// backend: each backend process follows the script file that its document
// path names.

#include "settings/ui/window/settings_window.h"

#include <QTemporaryDir>

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace wexen::settings::testing {

// In the backends of Open: a client that fails its start without a fault.
inline constexpr const char* kUnusableClient = "<disposed>";

// The test backend: build/out/testing/scripted-backend.
std::string ScriptedBackendPath();

// A response frame with a terminal snapshot of three text fields.
// `title` is the input of "window.title".
std::string SnapshotFrame(const std::string& path, const std::string& title = "wexen");

class WindowFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Writes a script (one command a line) and returns its path.
    std::string Script(const std::string& name, const std::vector<std::string>& lines);
    std::string PathOf(const std::string& name) const;
    // The lines a script recorded with "record FILE".
    std::vector<std::string> Recorded(const std::string& name) const;
    int CountRecorded(const std::string& name, const std::string& prefix) const;
    // A script line that holds the backend until the test opens gate `name`:
    // the window stays in its state in between for as long as the test looks.
    std::string Gate(const std::string& name) const;
    void OpenGate(const std::string& name) const;

    // Opens the window on `launchPath` and starts its first load. Clients use
    // the backends in `backends` in turn, then the scripted backend.
    void Open(const std::string& launchPath, bool pickerPage = false,
              std::deque<std::string> backends = {});
    void WaitIdle();
    // Edits the draft of one field as an editor would.
    void Edit(const std::string& fieldId, const std::string& value);
    QString Status() const;
    bool Enabled(const char* automationId) const;
    QuestionDialog* OpenDialog() const;
    void PressCtrl(Qt::Key key);

    QTemporaryDir folder_;
    std::unique_ptr<SettingsWindow> window_;
    std::shared_ptr<std::deque<std::string>> backends_;
    int clientsMade_ = 0;
};

} // namespace wexen::settings::testing
