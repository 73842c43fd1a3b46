#pragma once
// What the system tells of a process by its id: still running, or gone
// altogether (ended and reaped, so not even a zombie is left).

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace wexen::test_files {

// The state letter of /proc/PID/stat ('R', 'S', 'Z', ...), or 0 when there
// is no such process.
inline char ProcessState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() ? text[close + 2] : '\0';
}

// It exists and has not ended (a zombie has ended).
inline bool IsRunning(pid_t pid) {
    const char state = ProcessState(pid);
    return state != '\0' && state != 'Z' && state != 'X';
}

// It has ended and been reaped.
inline bool IsGone(pid_t pid) { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }

} // namespace wexen::test_files
