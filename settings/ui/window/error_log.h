#pragma once
// The application's handler of errors that no operation handled.

#include <exception>

namespace wexen::settings {

// Logs an error that escaped an event handler or a started operation. The
// program runs on with the user's draft intact (ending it would lose the draft).
void ReportUnhandledError(std::exception_ptr error) noexcept;

} // namespace wexen::settings
