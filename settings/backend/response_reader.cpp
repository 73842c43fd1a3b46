#include "settings/backend/backend_json.h"
#include "settings/backend/errors.h"

namespace wexen::settings {

std::optional<BackendResponse> BackendJsonContext::DecodeResponse(std::string_view) {
    throw JsonError("Reading backend responses is not built yet.");
}

} // namespace wexen::settings
