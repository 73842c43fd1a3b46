#include "devhost/settings_host/settings_host.h"

#include <cstdio>

namespace wexen::devhost {
int RunSettingsHost(int, char**) {
    std::fputs("wexen: the settings host is not built yet\n", stderr);
    return 1;
}
} // namespace wexen::devhost
