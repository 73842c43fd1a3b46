#pragma once
// The fixture of the backend client's tests: scripts for the scripted backend
// in a private folder, what the backend recorded, and response bodies.

#include "settings/backend/backend_client.h"
#include "settings/backend/backend_client_core.h"
#include "settings/backend/diagnostics.h"
#include "settings/backend/errors.h"
#include "settings/backend/task_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace wexen::settings::test_support {

inline const std::string kScriptedBackend = WEXEN_OUT_DIR "/testing/scripted-backend";

// A first frame or an answer: ok, with a snapshot of the given version and kind.
inline std::string SnapshotJson(int version = 6, const std::string& document = "terminal",
                                const std::string& favorites = "") {
    std::string json = "{\"version\":" + std::to_string(version) +
                       ",\"path\":\"/home/u/.config/wexen/wexen.toml\",\"sections\":[\"terminal\"],"
                       "\"fields\":[{\"section\":\"terminal\",\"key\":\"font_family\",\"kind\":{\"type\":\"text\"},"
                       "\"help\":\"Font\",\"input\":\"Mono\"},"
                       "{\"section\":\"terminal\",\"key\":\"args\",\"kind\":{\"type\":\"arguments\"},"
                       "\"help\":\"Arguments\",\"input\":\"\",\"items\":[\"-l\"]}],"
                       "\"document\":\"" + document + "\",\"picker_path\":null";
    if (!favorites.empty())
        json += ",\"favorites\":" + favorites;
    return json + "}";
}

inline std::string OkSnapshot(int version = 6) { return "{\"ok\":true,\"snapshot\":" + SnapshotJson(version) + "}"; }

// Waits for `done` without running the event loop: the client's deadlines are
// timers of that loop, so none of them can pass meanwhile, however slow the
// machine is.
template <typename Predicate>
bool HoldEventsUntil(Predicate done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The process still exists and is not a zombie.
inline bool IsRunning(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        folder_ = std::filesystem::temp_directory_path() /
                  ("wexen-client-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(folder_);
        // The diagnostic log of this test goes to its own folder.
        ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Writes a script that starts by recording into record(name); returns its path.
    std::string Script(const std::string& body, const std::string& name = "backend") {
        const auto path = folder_ / (name + ".script");
        std::ofstream(path) << "record " << RecordPath(name) << "\n" << body << "\n";
        return path.string();
    }
    std::string RecordPath(const std::string& name = "backend") const { return (folder_ / (name + ".record")).string(); }

    std::vector<std::string> Recorded(const std::string& name = "backend") const {
        std::ifstream in(RecordPath(name));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::vector<std::string> Requests(const std::string& name = "backend") const {
        std::vector<std::string> requests;
        for (const auto& line : Recorded(name))
            if (line.starts_with("request ") || line.starts_with("size "))
                requests.push_back(line.substr(line.find(' ') + 1));
        return requests;
    }
    bool Ended(const std::string& name = "backend") const {
        const auto lines = Recorded(name);
        return std::find(lines.begin(), lines.end(), "end of input") != lines.end();
    }
    pid_t BackendPid(const std::string& name = "backend") const {
        const auto lines = Recorded(name);
        return lines.empty() ? -1 : std::stoi(lines.front().substr(4));
    }
    bool WaitUntilRecorded(std::size_t requests, const std::string& name = "backend") const {
        return RunEventsUntil([&] { return Requests(name).size() >= requests; }, std::chrono::seconds(30));
    }
    bool Noted(const std::string& text, const std::string& name = "backend") const {
        const auto lines = Recorded(name);
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    // A script line that holds the backend until the test opens gate `name`.
    std::string Gate(const std::string& name) const { return "gate " + (folder_ / (name + ".gate")).string(); }
    void OpenGate(const std::string& name) const { std::ofstream(folder_ / (name + ".gate")).flush(); }

    // The entries of this process's diagnostic log, without their times.
    std::vector<std::string> LogEntries() const {
        std::ifstream in(SettingsDiagnostics::LogFile(SettingsDiagnostics::DefaultFolder()));
        std::vector<std::string> entries;
        for (std::string line; std::getline(in, line);)
            if (const auto blank = line.find(' '); blank != std::string::npos)
                entries.push_back(line.substr(blank + 1));
        return entries;
    }

    std::unique_ptr<BackendClient> Client(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        return std::make_unique<BackendClient>(kScriptedBackend, timeout);
    }
    // A client that has started on `script`.
    std::unique_ptr<BackendClient> Started(const std::string& script,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        auto client = Client(timeout);
        RunTask(client->StartAsync(script, false));
        return client;
    }
    // A client core whose backend runs `script` without the start-up
    // exchange: a short `timeout` then bounds only the requests, so the
    // start of a process on a busy machine cannot use it up.
    static std::shared_ptr<BackendClient::Core> Launched(const std::string& script,
                                                         std::chrono::milliseconds timeout) {
        auto core = std::make_shared<BackendClient::Core>(kScriptedBackend, timeout, [](const Exception&) {});
        core->Launch(script, false);
        return core;
    }

    std::filesystem::path folder_;
    static inline int counter_ = 0;
};

// The error that `task` ends with; fails the test when it succeeds.
template <typename T>
std::exception_ptr FailureOf(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    try {
        RunTask(std::move(task), limit);
    } catch (...) {
        return std::current_exception();
    }
    ADD_FAILURE() << "the operation succeeded";
    return nullptr;
}

// Type name and message, as the log prints them ("TimeoutError: ...").
inline std::string Describe(std::exception_ptr error) {
    if (!error)
        return "<none>";
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return std::string(e.TypeName()) + ": " + e.Message();
    } catch (const std::exception& e) {
        return std::string("std::exception: ") + e.what();
    }
}

inline std::exception_ptr InnerOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Inner();
    } catch (...) {
        return nullptr;
    }
}

inline const std::string kUnavailable =
    "IOError: The settings backend is unavailable. Your draft is still in this window. Use Reload to reconnect.";

} // namespace wexen::settings::test_support
