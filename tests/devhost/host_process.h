#pragma once
// Runs build/out/wexen --settings-host as a child with its three standard
// streams on pipes and exchanges raw frames with it.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace wexen::devhost::testing {

class HostProcess {
public:
    // Environment entries ("NAME=value") replace or extend the inherited ones.
    explicit HostProcess(std::vector<std::string> arguments, std::vector<std::string> environment = {});
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // The next frame's JSON body; fails the test on end of stream or time-out.
    nlohmann::json ReadFrame();
    void WriteRaw(const std::string& bytes);
    void WriteFrame(const std::string& body);
    nlohmann::json Exchange(const nlohmann::json& request);

    // Closes standard input and waits for the exit status; standard error is
    // collected up to the end.
    int CloseInputAndWait();
    const std::vector<std::string>& ErrorLines() const { return errorLines_; }

private:
    bool ReadExactly(char* data, std::size_t size);
    void DrainErrors();

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int errors_ = -1;
    std::string errorText_;
    std::vector<std::string> errorLines_;
};

std::string HostPath();

} // namespace wexen::devhost::testing
