#pragma once
// The JSON bodies of the host's frames: responses written in the member
// names and shapes the editor reads, requests read leniently.

#include "devhost/settings_host/document_model.h"
#include "devhost/settings_host/font_preview.h"
#include "devhost/settings_host/host_document.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace wexen::devhost {

using WireJson = nlohmann::ordered_json;

WireJson SnapshotJson(const DocumentSnapshot& snapshot);
WireJson CatalogJson(const std::vector<FontFamily>& catalog);
WireJson PreviewJson(const RenderedPreview& preview);

// {"ok":true} with one more member, or {"ok":false,"error":...}.
std::string OkResponse();
std::string OkResponse(const char* member, WireJson value);
std::string ErrorResponse(const std::string& error);

// Throw HostError naming what is missing or malformed.
SaveRequest ReadSaveRequest(const nlohmann::json& request);
PreviewRequest ReadPreviewRequest(const nlohmann::json& request);

} // namespace wexen::devhost
