/*
 * Checks the conversions in both directions against the real schemas from TerminalFields. A
 * parameterised table feeds single inputs to ParseSubmitted and, for refusals, looks for the
 * field's id in the message. The StoredValues tests send input through ParseSubmitted and Store
 * and then look at the table, directly or through ReadField. The FileValues tests start from TOML
 * nodes, or from none at all, and cover what ReadField refuses and how it fills lists.
 */
#include "devhost/settings_host/field_values.h"
#include "devhost/settings_host/terminal_schema.h"

#include <gtest/gtest.h>

namespace wexen::devhost {
namespace {

// Looks a field up by its full id, section included. An unknown id throws, so a renamed field
// fails the test instead of passing unnoticed.
const SettingSchema& Schema(const std::string& id) {
    for (const auto& schema : TerminalFields())
        if (schema.Id() == id) return schema;
    throw std::runtime_error("no field " + id);
}

// One row of the table. In the rows below, {} for items means no list was sent, which is not the
// same as an empty Items.
struct SubmitCase {
    const char* id;
    const char* input;
    std::optional<std::vector<std::string>> items;
    bool accepted;
};

class SubmittedInput : public testing::TestWithParam<SubmitCase> {};

TEST_P(SubmittedInput, IsAcceptedOrRefusedWithTheFieldNamed) {
    const auto& c = GetParam();
    const auto& schema = Schema(c.id);
    SubmittedField field{schema.section, schema.key, c.input, c.items};
    if (c.accepted) {
        EXPECT_NO_THROW(ParseSubmitted(schema, field));
    } else {
        // A plain try block is used because the message has to be examined as well. An exception
        // of another type is not caught here, and GoogleTest reports it as a failure.
        try {
            ParseSubmitted(schema, field);
            // Reached only if nothing was thrown. ADD_FAILURE records the failure without
            // throwing, so the catch below does not swallow it.
            ADD_FAILURE() << c.input << " was accepted";
        } catch (const HostError& error) {
            EXPECT_NE(std::string(error.what()).find(c.id), std::string::npos) << error.what();
        }
    }
}

using Items = std::vector<std::string>;
// Rows tend to sit next to a near neighbour that gives the other result: 4294967295 is the last
// exit code accepted and 4294967296 the first refused. The two shell_args rows differ only in
// whether items were sent; the empty string among the accepted items is a legal argument.
INSTANTIATE_TEST_SUITE_P(Table, SubmittedInput, testing::Values(
    SubmitCase{"window.columns", "120", {}, true}, SubmitCase{"window.columns", "+50", {}, true},
    SubmitCase{"window.columns", "050", {}, true}, SubmitCase{"window.columns", "12.0", {}, false},
    SubmitCase{"window.columns", " 50", {}, false}, SubmitCase{"window.columns", "501", {}, false},
    SubmitCase{"window.columns", "abc", {}, false}, SubmitCase{"window.columns", "", {}, false},
    SubmitCase{"terminal.font_size", "13.5", {}, true}, SubmitCase{"terminal.font_size", "1.4e1", {}, true},
    SubmitCase{"terminal.font_size", "0,75", {}, false}, SubmitCase{"terminal.font_size", "NaN", {}, false},
    SubmitCase{"terminal.font_size", "inf", {}, false}, SubmitCase{"terminal.font_size", "100", {}, false},
    SubmitCase{"terminal.foreground", "", {}, true}, SubmitCase{"terminal.foreground", "#a1b2c3", {}, true},
    SubmitCase{"terminal.foreground", "#abc", {}, false}, SubmitCase{"terminal.foreground", "red", {}, false},
    SubmitCase{"terminal.foreground", "#GGGGGG", {}, false},
    SubmitCase{"terminal.cursor_blink", "true", {}, true}, SubmitCase{"terminal.cursor_blink", "True", {}, false},
    SubmitCase{"terminal.theme", "ember", {}, true}, SubmitCase{"terminal.theme", "Ember", {}, false},
    SubmitCase{"terminal.font_family", "  ", {}, false},
    SubmitCase{"keybindings.open_picker", "ctrl+shift+p", {}, true},
    SubmitCase{"keybindings.open_picker", "ctrl+", {}, false},
    SubmitCase{"keybindings.open_picker", "p+ctrl", {}, false},
    SubmitCase{"terminal.shell_args", "", Items{"-l", ""}, true},
    SubmitCase{"terminal.shell_args", "", std::nullopt, false},
    SubmitCase{"picker.platforms", "[\"windows\",\"linux\"]", {}, true},
    SubmitCase{"picker.platforms", "[\"bsd\"]", {}, false},
    SubmitCase{"picker.platforms", "[\"linux\",\"linux\"]", {}, false},
    SubmitCase{"picker.platforms", "windows", {}, false},
    SubmitCase{"picker.wait_for_key_on", "", {}, true}, SubmitCase{"picker.wait_for_key_on", "failure", {}, true},
    SubmitCase{"picker.wait_for_key_on", "[]", Items{"0", "007", "4294967295"}, true},
    SubmitCase{"picker.wait_for_key_on", "[]", Items{"4294967296"}, false},
    SubmitCase{"picker.wait_for_key_on", "[]", Items{"1", "1"}, false},
    SubmitCase{"picker.wait_for_key_on", "[]", Items{"-1"}, false},
    SubmitCase{"picker.wait_for_key_on", "sometimes", {}, false}));

// The text shown afterwards is the normalised form, not what was typed: +700 comes back as 700,
// #a1b2c3 in capitals, and 1.0 as 1, because FormatNumber writes the shortest text.
TEST(StoredValues, ReadBackAsTheInputTheEditorShows) {
    toml::table table;
    for (auto [id, input] : {std::pair{"terminal.font_size", "13.5"}, {"terminal.font_weight", "+700"},
                             {"terminal.foreground", "#a1b2c3"}, {"window.background_opacity", "1.0"}}) {
        const auto& schema = Schema(id);
        // Keys are stored without their section, so fields from two sections share this one table.
        // That works because the four keys differ.
        Store(table, schema.key, ParseSubmitted(schema, {schema.section, schema.key, input, std::nullopt}));
    }
    EXPECT_EQ(ReadField(Schema("terminal.font_size"), table.get("font_size")).input, "13.5");
    EXPECT_EQ(ReadField(Schema("terminal.font_weight"), table.get("font_weight")).input, "700");
    EXPECT_EQ(ReadField(Schema("terminal.foreground"), table.get("foreground")).input, "#A1B2C3");
    EXPECT_EQ(ReadField(Schema("window.background_opacity"), table.get("background_opacity")).input, "1");
}

TEST(StoredValues, DefaultsRemoveTheKey) {
    // Both keys start with a value, so an empty table at the end proves that Store erased them and
    // did not merely skip writing.
    toml::table table{{"foreground", "#FFFFFF"}, {"wait_for_key_on", "always"}};
    const auto& color = Schema("terminal.foreground");
    Store(table, "foreground", ParseSubmitted(color, {color.section, color.key, "", std::nullopt}));
    const auto& wait = Schema("picker.wait_for_key_on");
    Store(table, "wait_for_key_on", ParseSubmitted(wait, {wait.section, wait.key, "", std::nullopt}));
    EXPECT_TRUE(table.empty());
}

// Covers a string where a number belongs, a number below the minimum, and lists with an element of
// the wrong type. The array holding x is refused because exit codes must be TOML integers in a
// file, although a submission sends them as text.
TEST(FileValues, WrongTypesAndLimitsAreRefusedWithTheFieldNamed) {
    auto table = toml::parse("columns = \"wide\"\nrows = 4\nfont_size = 14\nshell_args = [1]\nwait = [\"x\"]\n");
    EXPECT_THROW(ReadField(Schema("window.columns"), table.get("columns")), HostError);
    EXPECT_THROW(ReadField(Schema("window.rows"), table.get("rows")), HostError);
    EXPECT_EQ(ReadField(Schema("terminal.font_size"), table.get("font_size")).input, "14");  // an integer is a number too
    EXPECT_THROW(ReadField(Schema("terminal.shell_args"), table.get("shell_args")), HostError);
    EXPECT_THROW(ReadField(Schema("picker.wait_for_key_on"), table.get("wait")), HostError);
}

// The unknown name bsd is kept when read, while the table above shows the same name refused on
// submission. This way a file with a foreign platform can still be displayed.
TEST(FileValues, ListKindsCarryTheirItemsAndSelection) {
    auto table = toml::parse("platforms = [\"windows\", \"bsd\"]\nwait = [3, 4]\n");
    auto platforms = ReadField(Schema("picker.platforms"), table.get("platforms"));
    EXPECT_EQ(platforms.input, "[\"windows\",\"bsd\"]");
    EXPECT_EQ(platforms.choices, (std::vector<std::string>{"windows", "bsd"}));
    auto wait = ReadField(Schema("picker.wait_for_key_on"), table.get("wait"));
    EXPECT_EQ(wait.input, "[]");
    EXPECT_EQ(wait.items, (std::vector<std::string>{"3", "4"}));
    // nullptr stands for a missing key, so this reads the schema's default items: a list that is
    // present but empty.
    auto none = ReadField(Schema("terminal.shell_args"), nullptr);
    EXPECT_EQ(none.input, "");
    EXPECT_EQ(none.items, std::vector<std::string>{});
}

} // namespace
} // namespace wexen::devhost
