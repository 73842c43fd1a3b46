#include "settings/ui/error_log.h"

#include "settings/backend/diagnostics.h"

namespace wexen::settings {

void ReportUnhandledError(std::exception_ptr error) noexcept { SettingsDiagnostics::Write(error); }

} // namespace wexen::settings
