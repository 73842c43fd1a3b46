#pragma once
// The host's standard error: one plain line per event, which the editor
// copies into its diagnostic log.

#include <string_view>

namespace wexen::devhost {

void Diagnostic(std::string_view message);

} // namespace wexen::devhost
