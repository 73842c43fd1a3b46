/*
 * Turns the command line into a PickerArguments value or an error, deciding by the first argument
 * and the argument count.
 */
#include "picker/app/arguments.h"

#include "picker/utf8.h"

namespace wexen::picker {

Result<PickerArguments> parse_arguments(std::span<const std::string> arguments) {
    if (arguments.empty())
        return PickerArguments{};
    const std::string& first = arguments[0];
    // Matches only when it stands alone; with anything after it, --help falls through to the
    // unknown argument error.
    if (first == "--help" && arguments.size() == 1)
        return PickerArguments{.help = true};
    if (first == "--config") {
        if (arguments.size() == 1)
            return fail("--config requires a picker configuration path");
        if (arguments.size() > 2)
            return fail("too many arguments");
        return PickerArguments{.config = std::filesystem::path(arguments[1])};
    }
    return fail("unknown argument: " + to_utf8_lossy(first));
}

} // namespace wexen::picker
