// Entry of the development stand-in host: dispatches to the settings backend
// or to the picker host.
#include "devhost/picker_host/picker_host.h"
#include "devhost/settings_host/settings_host.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "--settings-host")
        return wexen::devhost::RunSettingsHost(argc, argv);
    if (argc >= 2 && std::string_view(argv[1]) == "picker-demo")
        return wexen::devhost::RunPickerDemo(argc, argv);
    std::fputs("usage: wexen --settings-host PATH [--picker]\n"
               "       wexen picker-demo [--config PATH] [--elevated] [--reject-first]\n",
               stderr);
    return 2;
}
