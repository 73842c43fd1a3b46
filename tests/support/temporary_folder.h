/*
 * A folder lives exactly as long as its TemporaryFolder object, so keep that object in scope while
 * using paths built from Path().
 */
#pragma once
// Test helpers for files: a private folder removed with everything in it when
// the test ends, and whole-file reads and writes.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace wexen::test_files {

class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix = "wexen-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = pattern;
    }
    ~TemporaryFolder() {
        // Taking the error_code overload keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    // Replaces existing content; the unnamed stream closes at the semicolon, so the text can be
    // read back at once.
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace wexen::test_files
