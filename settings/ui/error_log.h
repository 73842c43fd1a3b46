#pragma once
// The window's and the application's way into the diagnostic log.

#include <exception>

namespace wexen::settings {

void LogError(const std::exception& error);
void LogError(std::exception_ptr error);

} // namespace wexen::settings
