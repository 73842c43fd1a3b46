#pragma once

namespace wexen::devhost {
// `wexen picker-demo [--config PATH]`: listens on loopback, starts wexen-picker
// in this terminal and serves the picker protocol.
int RunPickerDemo(int argc, char** argv);
} // namespace wexen::devhost
