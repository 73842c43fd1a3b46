#pragma once

namespace wexen::devhost {
// `wexen picker-demo [--config PATH] [--elevated] [--reject-first]`: listens on
// loopback, starts wexen-picker in this terminal, serves the picker protocol
// (reporting the elevated launch mode with --elevated, turning down the first
// launch with --reject-first) and runs the chosen program.
int RunPickerDemo(int argc, char** argv);
} // namespace wexen::devhost
