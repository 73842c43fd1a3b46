// The status rules behind the window's footer, title marker and command enablement.
#include "settings/ui/window/window_status.h"

namespace wexen::settings {

StatusOutputs ComputeStatus(const StatusInputs& in) {
    StatusOutputs out;
    const int n = in.dirtyCount;
    out.titleMarked = n != 0;
    if (in.busy)
        out.statusText = "Working...";
    else if (n == 0)
        out.statusText = "No unsaved changes";
    else
        out.statusText = std::to_string(n) + " unsaved " + (n == 1 ? "change" : "changes");
    const bool idle = !in.busy && !in.dialogOpen;
    out.pageEnabled = idle;
    out.saveEnabled = idle && !in.faulted && n > 0;
    out.reloadEnabled = idle && in.started;
    out.openEnabled = out.reloadEnabled && !in.faulted;
    return out;
}

} // namespace wexen::settings
