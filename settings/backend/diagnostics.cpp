#include "settings/backend/diagnostics.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "settings/backend/errors.h"

namespace wexen::settings {

namespace {

namespace fs = std::filesystem;

std::mutex& LogLock() {
    static std::mutex lock;
    return lock;
}

// A failure of the log itself; its text is the reason shown on standard error.
struct LogFailure {
    std::string reason;
};

// "2026-12-19T12:34:56.1234567Z": UTC with seven fractional digits.
std::string RoundTripUtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    const auto ticks = duration_cast<nanoseconds>(now).count() / 100; // 100 ns units
    std::time_t seconds = static_cast<std::time_t>(ticks / 10'000'000);
    long fraction = static_cast<long>(ticks % 10'000'000);
    if (fraction < 0) {
        fraction += 10'000'000;
        --seconds;
    }
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[64]; // room for any year the C library can give
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07ldZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, fraction);
    return buffer;
}

// Length in UTF-16 units, the measure of the entry limit and the rotation
// test (three UTF-8 bytes at most per unit).
std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue; // continuation byte
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

// Cuts to at most `limit` UTF-16 units without splitting a character.
std::string_view CutUtf16(std::string_view text, std::size_t limit) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;
        units += c >= 0xF0 ? 2 : 1;
        if (units > limit) return text.substr(0, i);
    }
    return text;
}

std::string BuildEntry(const std::string& fullText) {
    std::string entry = RoundTripUtcNow() + " " + fullText + "\n";
    if (Utf16Length(entry) > SettingsDiagnostics::kEntryLimit) {
        entry.resize(CutUtf16(entry, SettingsDiagnostics::kEntryLimit).size());
        entry += SettingsDiagnostics::kTruncatedMark;
    }
    return entry;
}

void Append(const fs::path& file, std::string_view text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) throw LogFailure{"The file " + file.string() + " could not be opened (" + std::strerror(errno) + ")."};
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            ::close(fd);
            throw LogFailure{"The file " + file.string() + " could not be written (" + std::strerror(error) + ")."};
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    ::close(fd);
}

// Folder, rotation and append, under the process-wide lock.
void Store(const std::string& entry, const fs::path& folder) {
    std::lock_guard guard(LogLock());
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw LogFailure{"The folder " + folder.string() + " could not be created (" + error.message() + ")."};
    const fs::path file = SettingsDiagnostics::LogFile(folder);
    const std::uintmax_t size = fs::file_size(file, error);
    if (!error && size + 3 * Utf16Length(entry) > SettingsDiagnostics::kFileLimit) {
        fs::path previous = file;
        previous += ".previous";
        fs::rename(file, previous, error); // replaces an existing previous file
        if (error)
            throw LogFailure{"The file " + file.string() + " could not be moved to " + previous.string() + " (" +
                             error.message() + ")."};
    }
    Append(file, entry);
}

std::string MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void WriteEntry(const std::string& fullText, const std::string& message, const fs::path& folder) noexcept {
    try {
        const std::string entry = BuildEntry(fullText);
        try {
            Store(entry, folder);
        } catch (const LogFailure& failure) {
            SettingsDiagnostics::WriteFallback(entry + "Could not write the settings diagnostic log: " + failure.reason);
            return;
        }
        SettingsDiagnostics::WriteFallback(message);
    } catch (const std::exception& e) {
        // Out of memory or a failure of the file system layer: the entry is lost,
        // but the caller must not be.
        SettingsDiagnostics::WriteFallback(std::string("Could not write the settings diagnostic log: ") + e.what());
    }
}

fs::path LocalApplicationData() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return data;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* user = ::getpwuid(::getuid())) home = user->pw_dir;
    }
    return fs::path(home ? home : "") / ".local" / "share";
}

} // namespace

void SettingsDiagnostics::Write(const std::exception& error) noexcept {
    try {
        Write(error, DefaultFolder());
    } catch (...) {
        WriteFallback(FullText(error));
    }
}

void SettingsDiagnostics::Write(std::exception_ptr error) noexcept {
    try {
        Write(error, DefaultFolder());
    } catch (...) {
        WriteFallback(FullText(error));
    }
}

void SettingsDiagnostics::Write(const std::exception& error, const fs::path& folder) noexcept {
    try {
        WriteEntry(FullText(error), error.what(), folder);
    } catch (...) {
    }
}

void SettingsDiagnostics::Write(std::exception_ptr error, const fs::path& folder) noexcept {
    try {
        WriteEntry(FullText(error), MessageOf(error), folder);
    } catch (...) {
    }
}

void SettingsDiagnostics::WriteFallback(std::string_view text) noexcept {
    // One write call, so that lines of concurrent writers stay whole.
    try {
        std::string line(text);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    } catch (...) {
    }
}

fs::path SettingsDiagnostics::DefaultFolder() {
    return LocalApplicationData() / "wexen" / "logs";
}

fs::path SettingsDiagnostics::LogFile(const fs::path& folder) {
    return folder / ("wexen-settings-" + std::to_string(::getpid()) + ".log");
}

} // namespace wexen::settings
