#pragma once
// The window's and the application's way into the diagnostic log.

#include <exception>

namespace wexen::settings {

void LogError(const std::exception& error);
void LogError(std::exception_ptr error);

// The application's handler of errors that no operation handled: they are
// logged, and the program runs on with the user's draft intact.
void ReportUnhandledError(std::exception_ptr error);

} // namespace wexen::settings
