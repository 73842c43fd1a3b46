#include "devhost/settings_host/settings_host.h"

#include "devhost/settings_host/diagnostics.h"
#include "devhost/settings_host/fonts.h"
#include "devhost/settings_host/host_document.h"
#include "devhost/settings_host/protocol_loop.h"

#include <string_view>
#include <unistd.h>

namespace wexen::devhost {

int RunSettingsHost(int argc, char** argv) {
    const bool picker = argc == 4 && std::string_view(argv[3]) == "--picker";
    if ((argc != 3 && !picker) || std::string_view(argv[2]).empty()) {
        Diagnostic("usage: wexen --settings-host PATH [--picker]");
        return 2;
    }
    auto document = picker ? OpenPickerDocument(argv[2]) : OpenTerminalDocument(argv[2]);
    int status = ServeDocument(*document, STDIN_FILENO, STDOUT_FILENO);
    ShutdownGuiRuntime();
    return status;
}

} // namespace wexen::devhost
