#include "settings/ui/window/window_status.h"

#include <gtest/gtest.h>

namespace wexen::settings {
namespace {

TEST(ComputeStatus, Table) {
    struct Row {
        StatusInputs in;
        std::string text;
        bool marked, page, save, reload, open;
    };
    // busy, dialogOpen, started, faulted, dirty
    const Row rows[] = {
        {{true, false, false, false, 0}, "Working...", false, false, false, false, false},
        {{true, false, true, false, 2}, "Working...", true, false, false, false, false},
        {{false, false, true, false, 0}, "No unsaved changes", false, true, false, true, true},
        {{false, false, true, false, 1}, "1 unsaved change", true, true, true, true, true},
        {{false, false, true, false, 2}, "2 unsaved changes", true, true, true, true, true},
        {{false, false, true, false, 3}, "3 unsaved changes", true, true, true, true, true},
        {{false, true, true, false, 3}, "3 unsaved changes", true, false, false, false, false},
        {{false, false, true, true, 2}, "2 unsaved changes", true, true, false, true, false},
        {{false, false, false, false, 0}, "No unsaved changes", false, true, false, false, false},
        {{false, false, false, true, 0}, "No unsaved changes", false, true, false, false, false},
    };
    for (const Row& row : rows) {
        const StatusOutputs out = ComputeStatus(row.in);
        SCOPED_TRACE(row.text + (row.in.faulted ? " faulted" : "") +
                     (row.in.dialogOpen ? " dialog" : ""));
        EXPECT_EQ(out.statusText, row.text);
        EXPECT_EQ(out.titleMarked, row.marked);
        EXPECT_EQ(out.pageEnabled, row.page);
        EXPECT_EQ(out.saveEnabled, row.save);
        EXPECT_EQ(out.reloadEnabled, row.reload);
        EXPECT_EQ(out.openEnabled, row.open);
    }
}

} // namespace
} // namespace wexen::settings
