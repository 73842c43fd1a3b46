/*
 * Runs a settings window against backend processes whose replies are scripted in files of a
 * temporary folder. A test writes a script, opens the window on the script's path, drives the
 * window, and then reads back what the backend recorded. Gates are files in the same folder, so
 * test and backend meet only through the file system. Open has to come before the helpers that
 * touch the window. TearDown can also be called inside a test, which lets one test open several
 * windows in turn.
 */
#include "tests/settings/window_fixture.h"

#include "settings/backend/backend_client.h"
#include "settings/ui/controls/ui_test_support.h"

#include <QFile>
#include <QLabel>
#include <QTest>

#include <fstream>

namespace wexen::settings::testing {

std::string ScriptedBackendPath() { return WEXEN_OUT_DIR "/testing/scripted-backend"; }

std::string SnapshotFrame(const std::string& path, const std::string& title) {
    const auto field = [](const char* section, const char* key, const std::string& input) {
        return std::string(R"({"section":")") + section + R"(","key":")" + key +
               R"(","kind":{"type":"text"},"help":"Help of )" + key + R"(","input":")" + input +
               R"("})";
    };
    return "frame " R"({"ok":true,"snapshot":{"version":6,"path":")" + path +
           R"(","sections":["window","terminal"],"fields":[)" + field("window", "title", title) +
           "," + field("window", "opacity", "1") + "," + field("terminal", "shell", "bash") +
           R"(],"document":"terminal","picker_path":"/tmp/picker.wexen.toml"}})";
}

void WindowFixture::TearDown() {
    // Makes a second call harmless, such as the framework's own after a test has already called
    // TearDown.
    if (!window_)
        return;
    // Let every operation end before the window goes.
    if (!window_->Closed()) {
        // An unanswered question would keep the dialog open and the wait below from being met.
        if (auto* dialog = OpenDialog())
            dialog->reject();
        WaitUntil([&] { return !window_->Busy() && !window_->DialogIsOpen(); });
        window_->hide();
    }
    // A closed window ends its work later, so wait for that; one that was merely hidden has no
    // finish to wait for.
    WaitUntil([&] { return window_->Closed() ? window_->IsFinished() : true; });
    window_.reset();
    // What the window left to delete later goes before another one opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string WindowFixture::PathOf(const std::string& name) const {
    return (folder_.path() + "/" + QString::fromStdString(name)).toStdString();
}

std::string WindowFixture::Script(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(PathOf(name));
    for (const auto& line : lines)
        out << line << '\n';
    return PathOf(name);
}

std::vector<std::string> WindowFixture::Recorded(const std::string& name) const {
    std::vector<std::string> lines;
    // A log that does not exist yet reads as no lines, so a test can poll a count from 0 upwards.
    std::ifstream in(PathOf(name));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string WindowFixture::Gate(const std::string& name) const { return "gate " + PathOf(name + ".gate"); }

// Creating the empty file is what opens the gate.
void WindowFixture::OpenGate(const std::string& name) const { std::ofstream(PathOf(name + ".gate")).flush(); }

int WindowFixture::CountRecorded(const std::string& name, const std::string& prefix) const {
    int count = 0;
    for (const auto& line : Recorded(name))
        count += line.rfind(prefix, 0) == 0;
    return count;
}

void WindowFixture::Open(const std::string& launchPath, bool pickerPage,
                         std::deque<std::string> backends) {
    TestApp();
    backends_ = std::make_shared<std::deque<std::string>>(std::move(backends));
    // The queue is shared, so each call takes the next entry: with one entry, the first client
    // uses it and the second gets the scripted backend.
    auto factory = [this, queue = backends_] {
        ++clientsMade_;
        std::string path = ScriptedBackendPath();
        if (!queue->empty()) {
            path = queue->front();
            queue->pop_front();
        }
        if (path == kUnusableClient) {
            auto client = std::make_shared<BackendClient>(ScriptedBackendPath(), std::chrono::seconds(20));
            client->Dispose();
            return client;
        }
        return std::make_shared<BackendClient>(path, std::chrono::seconds(20));
    };
    window_ = std::make_unique<SettingsWindow>(launchPath, std::nullopt, pickerPage, factory);
    window_->show();
    QApplication::setActiveWindow(window_.get());
    // Returns without waiting, so a test can look at the window during its first load.
    window_->Launch(window_->InitializeAsync());
}

void WindowFixture::WaitIdle() {
    ASSERT_TRUE(WaitUntil([&] { return !window_->Busy(); })) << "the window stayed busy";
}

void WindowFixture::Edit(const std::string& fieldId, const std::string& value) {
    for (const auto& field : *window_->ActiveSnapshot()->Fields)
        if (field->Id() == fieldId) {
            window_->UpdateField(field, value);
            return;
        }
    FAIL() << "no field " << fieldId;
}

QString WindowFixture::Status() const { return FindById<QLabel>(*window_, "SettingsStatus")->text(); }

bool WindowFixture::Enabled(const char* automationId) const {
    QWidget* widget = FindById(*window_, automationId);
    return widget && widget->isEnabled();
}

QuestionDialog* WindowFixture::OpenDialog() const {
    for (auto* dialog : window_->findChildren<QuestionDialog*>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

void WindowFixture::PressCtrl(Qt::Key key) {
    QApplication::setActiveWindow(window_.get());
    QTest::keyClick(window_.get(), key, Qt::ControlModifier);
}

} // namespace wexen::settings::testing
