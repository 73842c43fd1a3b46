#pragma once
// The settings editor's append-only diagnostic log: one UTF-8 file per
// process, "wexen-settings-<pid>.log" in <local application data>/wexen/logs
// ($XDG_DATA_HOME, else ~/.local/share). Each entry is the UTC time, a blank,
// the error's full text and a line feed. The log never throws to its caller:
// when the file cannot be written, the entry and the reason go to standard
// error instead. Writers of one process are serialised; any thread may write.

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace wexen::settings {

class SettingsDiagnostics {
public:
    SettingsDiagnostics() = delete;

    // Entries longer than this many characters (UTF-16 units) are cut and marked.
    static constexpr std::size_t kEntryLimit = 16384;
    static constexpr std::string_view kTruncatedMark = "\n[diagnostic truncated]\n";
    // A log file is moved to its ".previous" file before it would pass this size.
    static constexpr std::uintmax_t kFileLimit = 1048576;

    // Logs the error in the default folder, then echoes its message to
    // standard error.
    static void Write(const std::exception& error) noexcept;
    static void Write(std::exception_ptr error) noexcept;
    // The same with an explicit log folder.
    static void Write(const std::exception& error, const std::filesystem::path& folder) noexcept;
    static void Write(std::exception_ptr error, const std::filesystem::path& folder) noexcept;

    // Writes the text and a line break to standard error; failures are ignored.
    static void WriteFallback(std::string_view text) noexcept;

    // <local application data>/wexen/logs.
    static std::filesystem::path DefaultFolder();
    // This process's log file in `folder`.
    static std::filesystem::path LogFile(const std::filesystem::path& folder);
};

} // namespace wexen::settings
