/*
 * Writes a message to standard error as one prefixed line, with line breaks inside it turned into
 * spaces.
 */
#include "devhost/settings_host/diagnostics.h"

#include <cstdio>
#include <string>

namespace wexen::devhost {

void Diagnostic(std::string_view message) {
    std::string line = "wexen settings host: ";
    for (char c : message) line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace wexen::devhost
