// The unhandled-error report of operations the window started without waiting.
#include "settings/ui/window/error_log.h"

#include "settings/backend/diagnostics.h"

namespace wexen::settings {

void ReportUnhandledError(std::exception_ptr error) noexcept { SettingsDiagnostics::Write(error); }

} // namespace wexen::settings
