#include "devhost/settings_host/terminal_schema.h"

namespace wexen::devhost {
namespace {

SettingSchema Text(std::string section, std::string key, std::string help, std::string value,
               TextRule rule = TextRule::Any) {
    auto schema = MakeField(std::move(section), std::move(key), "text", std::move(help), std::move(value));
    schema.rule = rule;
    schema.maximumBytes = 4096;
    return schema;
}

SettingSchema OptionalText(std::string section, std::string key, std::string help) {
    auto schema = MakeField(std::move(section), std::move(key), "optional-text", std::move(help));
    schema.maximumBytes = 4096;
    return schema;
}

SettingSchema Boolean(std::string section, std::string key, std::string help, bool value) {
    return MakeField(std::move(section), std::move(key), "boolean", std::move(help), value ? "true" : "false");
}

SettingSchema Choice(std::string section, std::string key, std::string help, std::vector<std::string> choices,
                 std::string value) {
    auto schema = MakeField(std::move(section), std::move(key), "choice", std::move(help), std::move(value));
    schema.choices = std::move(choices);
    return schema;
}

SettingSchema Integer(std::string section, std::string key, std::string help, std::string value, NumericLimits range) {
    auto schema = MakeField(std::move(section), std::move(key), "integer", std::move(help), std::move(value));
    schema.range = range;
    return schema;
}

SettingSchema Float(std::string section, std::string key, std::string help, std::string value, NumericLimits range) {
    auto schema = MakeField(std::move(section), std::move(key), "float", std::move(help), std::move(value));
    schema.range = range;
    return schema;
}

SettingSchema Color(std::string section, std::string key, std::string help) {
    return MakeField(std::move(section), std::move(key), "color", std::move(help));
}

SettingSchema List(std::string section, std::string key, std::string type, std::string help, int maximumItems,
               std::string value = "") {
    auto schema = MakeField(std::move(section), std::move(key), std::move(type), std::move(help), std::move(value));
    schema.maximumItems = maximumItems;
    return schema;
}

std::vector<SettingSchema> BuildFields() {
    std::vector<SettingSchema> fields;
    auto add = [&](SettingSchema schema) { fields.push_back(std::move(schema)); };

    add(Integer("window", "columns", "Width of a new window in character cells.", "120", {20, 500, 1, false}));
    add(Integer("window", "rows", "Height of a new window in character cells.", "32", {5, 200, 1, false}));
    add(Boolean("window", "start_maximized", "Open new windows maximized.", false));
    add(Choice("window", "titlebar", "How the title bar is drawn.", {"custom", "system", "hidden"}, "custom"));
    add(Choice("window", "backdrop", "Material behind the window background.", {"mica", "acrylic", "none"}, "mica"));
    add(Float("window", "background_opacity", "Opacity of the window background, from 0.1 to 1.",
              "1", {0.1, 1, 0.05, true}));
    add(OptionalText("window", "title", "Window title. Leave empty to show the running program."));

    add(OptionalText("terminal", "shell", "Program started in new panes. Leave empty for the login shell."));
    {
        auto args = List("terminal", "shell_args", "arguments", "Arguments passed to the shell, one per row.", 64);
        args.maximumItemBytes = 16384;
        add(std::move(args));
    }
    add(OptionalText("terminal", "working_directory", "Folder new panes start in. Leave empty for your home folder."));
    add(Text("terminal", "font_family", "Font family of the terminal text.", "JetBrains Mono", TextRule::NotBlank));
    add(Integer("terminal", "font_weight", "Weight of the regular text, from 100 (thin) to 900 (black).", "400",
                {100, 900, 1, false}));
    add(Float("terminal", "font_size", "Font size in logical pixels.", "14", {6, 72, 0.5, true}));
    add(Float("terminal", "line_height", "Height of one text line in logical pixels.", "20", {8, 96, 0.5, true}));
    add(Choice("terminal", "theme", "Color theme of the terminal.", {}, "wexen-dark"));  // choices filled below
    add(Color("terminal", "foreground", "Text color. Leave on the theme default to follow the theme."));
    add(Color("terminal", "background", "Background color. Leave on the theme default to follow the theme."));
    add(Choice("terminal", "cursor_style", "Shape of the text cursor.", {"block", "bar", "underline"}, "block"));
    add(Boolean("terminal", "cursor_blink", "Let the text cursor blink.", true));
    add(Integer("terminal", "scrollback_lines", "Lines of history kept for each pane.", "10000",
                {0, 1000000, 1000, false}));

    add(Boolean("clipboard", "copy_on_select", "Copy text to the clipboard as soon as it is selected.", false));
    add(Choice("clipboard", "osc52_write", "Whether programs may write to the clipboard with OSC 52.",
               {"ask", "allow", "deny"}, "ask"));
    add(Integer("clipboard", "max_write_kib", "Largest clipboard write a program may make, in KiB.", "1024",
                {1, 65536, 1, false}));
    add(Boolean("clipboard", "trim_trailing_whitespace", "Remove blanks at line ends when copying.", true));

    add(Integer("panes", "resize_step", "Cells a split moves per resize key press.", "4", {1, 50, 1, true}));
    add(Float("panes", "inactive_dim", "How much inactive panes are dimmed, from 0 (not at all) to 0.9.", "0.2",
              {0, 0.9, 0.05, true}));
    add(Color("panes", "active_border", "Border color of the active pane. Leave on the default for the accent color."));
    add(Integer("panes", "border_width", "Border width around panes in logical pixels.", "1", {0, 8, 1, true}));
    add(Boolean("panes", "focus_follows_mouse", "Activate the pane under the mouse pointer.", false));

    add(Choice("picker", "launch_mode", "Where a program chosen in the picker starts.",
               {"replace", "split-right", "split-down", "new-tab"}, "replace"));
    add(MakeField("picker", "platforms", "platforms",
                  "Platforms whose favorites the picker lists. None selected lists every favorite.", "[]"));
    add(List("picker", "wait_for_key_on", "wait-condition",
             "When a pane waits for a key after its program exits, for favorites that set nothing.", 256));
    add(Boolean("picker", "grid_shapes", "Draw rounded shapes around the picker list.", true));

    add(Text("keybindings", "split_right", "Split the active pane to the right.", "ctrl+shift+d", TextRule::Keybinding));
    add(Text("keybindings", "split_down", "Split the active pane downwards.", "ctrl+shift+e", TextRule::Keybinding));
    add(Text("keybindings", "close_pane", "Close the active pane.", "ctrl+shift+w", TextRule::Keybinding));
    add(Text("keybindings", "open_picker", "Open the pane picker.", "ctrl+shift+p", TextRule::Keybinding));
    add(Text("keybindings", "font_larger", "Make the text larger.", "ctrl+equal", TextRule::Keybinding));
    add(Text("keybindings", "font_smaller", "Make the text smaller.", "ctrl+minus", TextRule::Keybinding));
    add(Text("keybindings", "copy", "Copy the selection.", "ctrl+shift+c", TextRule::Keybinding));
    add(Text("keybindings", "paste", "Paste from the clipboard.", "ctrl+shift+v", TextRule::Keybinding));

    add(Boolean("effects", "glow", "Soft glow around bright text.", false));
    add(Float("effects", "glow_strength", "Strength of the glow, from 0 to 1.", "0.35", {0, 1, 0.05, true}));
    add(Boolean("effects", "scanlines", "Draw faint horizontal scan lines.", false));
    add(Float("effects", "curvature", "Screen curvature, from 0 (flat) to 0.5.", "0", {0, 0.5, 0.01, true}));
    add(OptionalText("effects", "shader", "Path of a custom post-processing shader. Leave empty for none."));

    for (auto& schema : fields)
        if (schema.Id() == "terminal.theme")
            for (const auto& theme : TerminalThemes()) schema.choices.push_back(theme.id);
    return fields;
}

} // namespace

const std::vector<std::string>& TerminalSections() {
    static const std::vector<std::string> sections = {"window", "terminal", "clipboard", "panes",
                                                      "picker", "keybindings", "effects"};
    return sections;
}

const std::vector<SettingSchema>& TerminalFields() {
    static const std::vector<SettingSchema> fields = BuildFields();
    return fields;
}

const std::vector<ThemeColors>& TerminalThemes() {
    static const std::vector<ThemeColors> themes = {
        {"wexen-dark", "Wexen Dark", "#CDD6F4", "#1E1E2E", "#F5E0DC",
         {"#45475A", "#F38BA8", "#A6E3A1", "#F9E2AF", "#89B4FA", "#F5C2E7", "#94E2D5", "#BAC2DE",
          "#585B70", "#F38BA8", "#A6E3A1", "#F9E2AF", "#89B4FA", "#F5C2E7", "#94E2D5", "#A6ADC8"}},
        {"wexen-light", "Wexen Light", "#4C4F69", "#EFF1F5", "#DC8A78",
         {"#5C5F77", "#D20F39", "#40A02B", "#DF8E1D", "#1E66F5", "#EA76CB", "#179299", "#ACB0BE",
          "#6C6F85", "#D20F39", "#40A02B", "#DF8E1D", "#1E66F5", "#EA76CB", "#179299", "#BCC0CC"}},
        {"harbor-night", "Harbor Night", "#D8DEE9", "#2E3440", "#ECEFF4",
         {"#3B4252", "#BF616A", "#A3BE8C", "#EBCB8B", "#81A1C1", "#B48EAD", "#88C0D0", "#E5E9F0",
          "#4C566A", "#BF616A", "#A3BE8C", "#EBCB8B", "#81A1C1", "#B48EAD", "#8FBCBB", "#ECEFF4"}},
        {"ember", "Ember", "#EBDBB2", "#282828", "#FE8019",
         {"#282828", "#CC241D", "#98971A", "#D79921", "#458588", "#B16286", "#689D6A", "#A89984",
          "#928374", "#FB4934", "#B8BB26", "#FABD2F", "#83A598", "#D3869B", "#8EC07C", "#EBDBB2"}},
    };
    return themes;
}

} // namespace wexen::devhost
