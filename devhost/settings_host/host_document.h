#pragma once
// A document the stand-in backend serves: the terminal configuration or the
// picker favorites file at one path.

#include "devhost/settings_host/document_model.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace wexen::devhost {

struct SaveRequest {
    std::optional<std::vector<SubmittedField>> fields;        // terminal configuration
    std::optional<std::vector<SubmittedFavorite>> favorites;  // favorites file
};

class HostDocument {
public:
    explicit HostDocument(std::filesystem::path path) : path_(std::filesystem::absolute(path)) {}
    virtual ~HostDocument() = default;
    // Reads the file (a missing file gives the defaults). Throws HostError.
    virtual DocumentSnapshot Load() const = 0;
    // Validates everything first; writes the file only when all of it is
    // valid, then answers with the document as it now stands. Throws HostError.
    virtual DocumentSnapshot Save(const SaveRequest& request) = 0;
    // Writes the defaults when there is no file yet, so that it can be opened.
    virtual void CreateIfMissing() = 0;
    const std::filesystem::path& Path() const { return path_; }

protected:
    const std::filesystem::path path_;
};

std::unique_ptr<HostDocument> OpenTerminalDocument(std::filesystem::path path);
std::unique_ptr<HostDocument> OpenPickerDocument(std::filesystem::path path);

} // namespace wexen::devhost
