#include "picker/app/picker_entry.h"

#include <gtest/gtest.h>

namespace wexen::picker {
namespace {

Favorite favorite(std::string name, std::string description = {}, std::string program = "prog",
                  std::vector<std::string> args = {}, std::vector<std::string> tags = {}) {
    Favorite f;
    f.name = std::move(name);
    f.description = std::move(description);
    f.program = std::move(program);
    f.args = std::move(args);
    f.tags = std::move(tags);
    return f;
}

TEST(PickerEntry, NamesAndDetails) {
    EXPECT_EQ(entry_name(DefaultShellEntry{}), "Default shell");
    EXPECT_EQ(entry_detail(DefaultShellEntry{}), "Open the configured Wexen shell");
    EXPECT_EQ(entry_detail(favorite("a", "Runs the build")), "Runs the build");
    EXPECT_EQ(entry_detail(favorite("a", "", "make", {"-j", "8", "all targets"})), "make -j 8 all targets");
    EXPECT_EQ(entry_detail(favorite("a", "", "htop")), "htop");
}

TEST(PickerEntry, FiltersByTheDocumentedFields) {
    const std::vector<PickerEntry> entries = {
        DefaultShellEntry{},
        favorite("Build", "", "make", {"--secret-arg"}, {"build", "run"}),
        favorite("Logs", "Follow the journal", "journalctl"),
        favorite("\xc3\x89" "diteur", "", "vim"),
    };
    struct Case {
        std::string filter;
        std::vector<std::size_t> visible;
    };
    const std::vector<Case> cases = {
        {"", {0, 1, 2, 3}},
        {"DEFAULT", {0}},
        {" shell", {0}},
        {"d r", {1}},
        {"secret", {}},
        {"JOURNAL", {2}},
        {"journalctl", {2}},
        {"bu", {1}},
        {"l", {0, 1, 2}},
        {"ll", {0, 2}},
        {"\xc3\xa9", {}},
        {"\xc3\x89", {3}},
        {"vim", {3}},
        {"zz", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filter_entries(entries, c.filter), c.visible) << '"' << c.filter << '"';
}

} // namespace
} // namespace wexen::picker
