// The parser is compiled here as in the picker, so that both accept the same files.
#include "third_party/tomlplusplus/toml_parser.h"

#include "devhost/settings_host/toml_file.h"

#include "devhost/settings_host/document_model.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace wexen::devhost {
namespace {

std::string SystemText(int error) { return std::strerror(error); }

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw HostError("Could not " + what + " " + path.string() + ": " + SystemText(error) + ".");
}

// Where the bytes really go: the target of a symbolic link, not the link.
std::filesystem::path WriteTarget(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
        auto target = std::filesystem::read_symlink(path, error);
        if (!error) return target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

std::optional<toml::table> ReadTomlFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        int error = errno;
        std::error_code ignored;
        if (!std::filesystem::exists(path, ignored)) return std::nullopt;
        Fail("read", path, error);
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) Fail("read", path, EIO);
    try {
        return toml::parse(text.str(), path.string());
    } catch (const toml::parse_error& error) {
        const auto& begin = error.source().begin;
        throw HostError("Could not read " + path.string() + ": " + std::string(error.description()) + " (line " +
                        std::to_string(begin.line) + ", column " + std::to_string(begin.column) + ").");
    }
}

void WriteTomlFileAtomically(const std::filesystem::path& path, const toml::table& table) {
    const auto target = WriteTarget(path);
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) Fail("create the folder", folder, error.value());

    std::ostringstream text;
    // Relaxed precision writes 0.35, not 0.34999999999999998; both read back the same.
    text << toml::toml_formatter(table, toml::toml_formatter::default_flags | toml::format_flags::relaxed_float_precision)
         << "\n";

    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) Fail("create a temporary file in", folder, errno);
    struct stat existing {};
    // Keep the permissions of the file being replaced; a new file gets the usual 0644.
    ::fchmod(fd, ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644);
    bool ok = WriteAll(fd, text.str()) && ::fsync(fd) == 0;
    int writeError = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        writeError = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        Fail("write", target, writeError);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int renameError = errno;
        ::unlink(temporary.c_str());
        Fail("replace", target, renameError);
    }
}

} // namespace wexen::devhost
