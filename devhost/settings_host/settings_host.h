#pragma once

namespace wexen::devhost {
// `wexen --settings-host PATH [--picker]`: serves the settings backend protocol
// on standard input and output for the document at PATH.
int RunSettingsHost(int argc, char** argv);
} // namespace wexen::devhost
