#pragma once
// The footer's status text, the title marker and which commands are enabled:
// pure rules, applied to the widgets by SettingsWindow::RefreshStatus.

#include <string>

namespace wexen::settings {

struct StatusInputs {
    bool busy = false;
    bool dialogOpen = false;
    bool started = false;
    bool faulted = false;
    int dirtyCount = 0;
};

struct StatusOutputs {
    std::string statusText;
    bool titleMarked = false; // the title ends with " *"
    bool pageEnabled = false; // navigation, content and search box
    bool saveEnabled = false;
    bool reloadEnabled = false;
    bool openEnabled = false;
};

StatusOutputs ComputeStatus(const StatusInputs& inputs);

} // namespace wexen::settings
