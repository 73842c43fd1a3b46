#include "devhost/picker_host/picker_host.h"

#include <cstdio>

namespace wexen::devhost {
int RunPickerDemo(int, char**) {
    std::fputs("wexen: the picker host is not built yet\n", stderr);
    return 1;
}
} // namespace wexen::devhost
