#include "settings/ui/error_log.h"

#include "settings/backend/errors.h"

#include <cstdio>

namespace wexen::settings {

void LogError(const std::exception& error) {
    const std::string text = FullText(error);
    std::fprintf(stderr, "%s\n", text.c_str());
}

void LogError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        LogError(e);
    } catch (...) {
        LogError(InvalidOperationError("An unknown error was raised."));
    }
}

void ReportUnhandledError(std::exception_ptr error) { LogError(error); }

} // namespace wexen::settings
