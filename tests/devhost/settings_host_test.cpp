// The stand-in settings backend, run as the editor runs it: raw frames on its
// standard input and output, the document in a temporary folder.
#include "tests/devhost/host_process.h"
#include "tests/support/temporary_folder.h"

#include <QByteArray>
#include <QImage>
#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace wexen::devhost::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using test_files::ReadText;
using test_files::TemporaryFolder;
using test_files::WriteText;

const json& Field(const json& fields, const std::string& id) {
    for (const auto& field : fields)
        if (field["section"].get<std::string>() + "." + field["key"].get<std::string>() == id) return field;
    throw std::runtime_error("no field " + id);
}

// The save form the editor sends for a field: list kinds send their items.
json SaveForm(const json& field) {
    const auto type = field["kind"]["type"].get<std::string>();
    const auto input = field["input"].get<std::string>();
    json form = {{"section", field["section"]}, {"key", field["key"]}, {"input", input}};
    if (type == "arguments") form = {{"section", field["section"]}, {"key", field["key"]}, {"input", ""}, {"items", field["items"]}};
    if (type == "wait-condition" && input.starts_with("["))
        form = {{"section", field["section"]}, {"key", field["key"]}, {"input", "[]"}, {"items", field["items"]}};
    return form;
}

// A terminal save of every field, with some inputs replaced.
json TerminalSave(const json& snapshot, const std::map<std::string, json>& changes) {
    json fields = json::array();
    for (const auto& field : snapshot["fields"]) {
        auto form = SaveForm(field);
        auto change = changes.find(field["section"].get<std::string>() + "." + field["key"].get<std::string>());
        if (change != changes.end()) form.update(change->second);
        fields.push_back(form);
    }
    return {{"action", "save"}, {"fields", fields}};
}

json StartupSnapshot(HostProcess& host) {
    auto first = host.ReadFrame();
    EXPECT_EQ(first["ok"], true) << first.dump();
    return first["snapshot"];
}

json Preview(std::string family, int width, double scale, bool thumbnail) {
    json preview = {{"family", family},        {"weight", 400},           {"font_size", 14},
                    {"line_height", 20},       {"width", width},          {"scale", scale},
                    {"foreground", {205, 214, 244}}, {"background", {30, 30, 46}}, {"thumbnail", thumbnail}};
    if (!thumbnail) {
        preview["ansi"] = json::array();
        for (int i = 0; i < 16; ++i) preview["ansi"].push_back({i * 16, 255 - i * 16, 128});
        preview["cursor"] = {245, 224, 220};
    }
    return {{"action", "font-preview"}, {"preview", preview}};
}

class SettingsHostTest : public ::testing::Test {
protected:
    fs::path Config() const { return folder_.Path() / "terminal.wexen.toml"; }
    fs::path Favorites() const { return folder_.Path() / "picker.wexen.toml"; }
    TemporaryFolder folder_{"wexen-host"};
};

TEST_F(SettingsHostTest, StartupSnapshotDescribesEverySectionAndEveryKindOfField) {
    HostProcess host({"--settings-host", Config().string()});
    auto snapshot = StartupSnapshot(host);
    EXPECT_EQ(snapshot["version"], 6);
    EXPECT_EQ(snapshot["document"], "terminal");
    EXPECT_EQ(snapshot["path"], Config().string());
    EXPECT_EQ(snapshot["picker_path"], Favorites().string());
    const std::vector<std::string> sections = {"window", "terminal", "clipboard", "panes",
                                               "picker", "keybindings", "effects"};
    EXPECT_EQ(snapshot["sections"].get<std::vector<std::string>>(), sections);

    std::set<std::string> kinds, sectionsWithFields, ids;
    for (const auto& field : snapshot["fields"]) {
        const auto type = field["kind"]["type"].get<std::string>();
        kinds.insert(type);
        sectionsWithFields.insert(field["section"].get<std::string>());
        EXPECT_TRUE(ids.insert(field["section"].get<std::string>() + "." + field["key"].get<std::string>()).second);
        if (type == "integer" || type == "float") {
            ASSERT_TRUE(field.contains("range")) << field.dump();
            EXPECT_LT(field["range"]["minimum"].get<double>(), field["range"]["maximum"].get<double>());
            EXPECT_GT(field["range"]["step"].get<double>(), 0);
        }
        if (type == "choice") {
            EXPECT_TRUE(field["kind"].contains("choices")) << field.dump();
        }
        if (type == "platforms") {
            EXPECT_TRUE(field["kind"]["choices"].is_array()) << field.dump();
        }
        if (type == "arguments" || type == "wait-condition") {
            EXPECT_TRUE(field["maximum_items"].is_number_integer()) << field.dump();
            EXPECT_TRUE(field["items"].is_array()) << field.dump();
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"text", "optional-text", "boolean", "choice", "integer", "float", "color",
                                            "arguments", "platforms", "wait-condition"}));
    EXPECT_EQ(sectionsWithFields, std::set<std::string>(sections.begin(), sections.end()));
    for (auto id : {"terminal.font_family", "terminal.font_weight", "terminal.font_size", "terminal.line_height",
                    "terminal.theme", "terminal.foreground", "terminal.background"})
        EXPECT_TRUE(ids.contains(id)) << id;

    // The theme chooser needs one preview per choice, in the same order, 16 colours each.
    const auto& theme = Field(snapshot["fields"], "terminal.theme");
    ASSERT_TRUE(snapshot["theme_previews"].is_array());
    std::vector<std::string> previewIds;
    for (const auto& preview : snapshot["theme_previews"]) {
        previewIds.push_back(preview["id"]);
        EXPECT_EQ(preview["ansi"].size(), 16u);
    }
    EXPECT_EQ(previewIds, theme["kind"]["choices"].get<std::vector<std::string>>());
    EXPECT_EQ(theme["input"], previewIds.front());

    EXPECT_FALSE(fs::exists(Config())) << "start-up must not write the file";
    EXPECT_EQ(host.CloseInputAndWait(), 0);
}

TEST_F(SettingsHostTest, SaveWritesTheFileAndAnswersWithTheNewValues) {
    HostProcess host({"--settings-host", Config().string()});
    auto snapshot = StartupSnapshot(host);
    auto saved = host.Exchange(TerminalSave(snapshot, {{"terminal.font_size", {{"input", "13.5"}}},
                                                       {"terminal.foreground", {{"input", "#ff8800"}}},
                                                       {"terminal.shell_args", {{"items", {"-l", "--norc"}}}},
                                                       {"picker.platforms", {{"input", "[\"linux\",\"windows\"]"}}},
                                                       {"picker.wait_for_key_on", {{"input", "[]"}, {"items", {"2", "3"}}}},
                                                       {"window.start_maximized", {{"input", "true"}}}}));
    ASSERT_EQ(saved["ok"], true) << saved.dump();
    const auto& fields = saved["snapshot"]["fields"];
    EXPECT_EQ(Field(fields, "terminal.font_size")["input"], "13.5");
    EXPECT_EQ(Field(fields, "terminal.foreground")["input"], "#FF8800");
    EXPECT_EQ(Field(fields, "terminal.shell_args")["items"], json({"-l", "--norc"}));
    EXPECT_EQ(Field(fields, "picker.platforms")["kind"]["choices"], json({"linux", "windows"}));
    EXPECT_EQ(Field(fields, "picker.wait_for_key_on")["items"], json({"2", "3"}));

    auto file = toml::parse_file(Config().string());
    EXPECT_EQ(file["terminal"]["font_size"].value<double>(), 13.5);
    EXPECT_EQ(file["terminal"]["foreground"].value<std::string>(), "#FF8800");
    EXPECT_EQ(file["terminal"]["shell_args"][1].value<std::string>(), "--norc");
    EXPECT_EQ(file["picker"]["wait_for_key_on"][0].value<std::int64_t>(), 2);
    EXPECT_EQ(file["window"]["start_maximized"].value<bool>(), true);
    EXPECT_FALSE(file["terminal"].as_table()->contains("background")) << "the theme default leaves the key out";
    // Nothing but the document is left in the folder: the temporary file was renamed.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1);

    // Keys the host does not know survive a save.
    WriteText(Config(), ReadText(Config()) + "\n[experimental]\nlaser = true\n");
    ASSERT_EQ(host.Exchange(TerminalSave(snapshot, {}))["ok"], true);
    EXPECT_EQ(toml::parse_file(Config().string())["experimental"]["laser"].value<bool>(), true);
    EXPECT_EQ(host.CloseInputAndWait(), 0);
}

TEST_F(SettingsHostTest, InvalidInputIsRefusedAndNothingIsWritten) {
    WriteText(Config(), "[terminal]\nfont_size = 15\n");
    const std::string before = ReadText(Config());
    HostProcess host({"--settings-host", Config().string()});
    auto snapshot = StartupSnapshot(host);

    struct Case {
        const char* id;
        const char* input;
    };
    for (auto [id, input] : {Case{"terminal.font_size", "abc"}, Case{"terminal.font_size", "500"},
                             Case{"window.columns", "12.5"}, Case{"terminal.foreground", "#12345"},
                             Case{"panes.active_border", "blue"}, Case{"terminal.theme", "no-such-theme"},
                             Case{"keybindings.copy", "ctrl++c"}}) {
        // A valid change beside the bad one is not written either.
        auto answer = host.Exchange(TerminalSave(snapshot, {{"window.rows", {{"input", "40"}}}, {id, {{"input", input}}}}));
        EXPECT_EQ(answer["ok"], false) << id << " " << input;
        ASSERT_TRUE(answer["error"].is_string());
        EXPECT_NE(answer["error"].get<std::string>().find(id), std::string::npos) << answer["error"];
        EXPECT_EQ(ReadText(Config()), before) << id;
    }
    auto unknown = host.Exchange({{"action", "save"}, {"fields", {{{"section", "window"}, {"key", "nope"}, {"input", "1"}}}}});
    EXPECT_EQ(unknown["ok"], false);
    EXPECT_EQ(ReadText(Config()), before);

    // The host keeps serving after refusals.
    EXPECT_EQ(Field(host.Exchange({{"action", "reload"}})["snapshot"]["fields"], "terminal.font_size")["input"], "15");
    EXPECT_EQ(host.CloseInputAndWait(), 0);
    for (const auto& line : host.ErrorLines()) EXPECT_TRUE(line.starts_with("wexen settings host: ")) << line;
}

TEST_F(SettingsHostTest, ReloadSeesAnOutsideEditAndABrokenFileIsReportedNotFatal) {
    HostProcess host({"--settings-host", Config().string()});
    StartupSnapshot(host);
    // TOML 1.1: line breaks and a trailing comma in an inline table, as the picker reads it too.
    WriteText(Config(), "window = {\n  columns = 99,\n  rows = 40,\n}\n");
    auto reloaded = host.Exchange({{"action", "reload"}});
    ASSERT_EQ(reloaded["ok"], true) << reloaded.dump();
    EXPECT_EQ(Field(reloaded["snapshot"]["fields"], "window.columns")["input"], "99");
    EXPECT_EQ(Field(reloaded["snapshot"]["fields"], "window.rows")["input"], "40");

    WriteText(Config(), "[window\ncolumns = 99\n");
    auto broken = host.Exchange({{"action", "reload"}});
    EXPECT_EQ(broken["ok"], false);
    EXPECT_NE(broken["error"].get<std::string>().find("line 1"), std::string::npos) << broken["error"];

    WriteText(Config(), "[window]\ncolumns = 7\n");
    auto outOfRange = host.Exchange({{"action", "reload"}});
    EXPECT_EQ(outOfRange["ok"], false);
    EXPECT_NE(outOfRange["error"].get<std::string>().find("window.columns"), std::string::npos);
    EXPECT_EQ(host.CloseInputAndWait(), 0);
}

TEST_F(SettingsHostTest, ABrokenFileAtStartupGivesAnErrorFrameAndTheHostStaysUp) {
    WriteText(Config(), "[terminal]\nforeground = \"#12\"\n");
    HostProcess host({"--settings-host", Config().string()});
    auto first = host.ReadFrame();
    EXPECT_EQ(first["ok"], false);
    EXPECT_NE(first["error"].get<std::string>().find("terminal.foreground"), std::string::npos) << first["error"];
    WriteText(Config(), "[terminal]\nforeground = \"#123456\"\n");
    auto reloaded = host.Exchange({{"action", "reload"}});
    ASSERT_EQ(reloaded["ok"], true);
    EXPECT_EQ(Field(reloaded["snapshot"]["fields"], "terminal.foreground")["input"], "#123456");
    EXPECT_EQ(host.CloseInputAndWait(), 0);
}

TEST_F(SettingsHostTest, FontCatalogListsTheBundledFamilyFirstThenInstalledMonospaceFonts) {
    HostProcess host({"--settings-host", Config().string()});
    StartupSnapshot(host);
    auto answer = host.Exchange({{"action", "font-catalog"}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    const auto& catalog = answer["font_catalog"];
    ASSERT_GE(catalog.size(), 2u);
    EXPECT_EQ(catalog[0]["label"], "Bundled (JetBrains Mono)");
    EXPECT_EQ(catalog[0]["bundled"], true);
    bool dejaVu = false;
    for (const auto& entry : catalog) {
        EXPECT_FALSE(entry["weights"].empty()) << entry.dump();
        EXPECT_FALSE(entry["family"].get<std::string>().empty());
        if (entry["family"] == "DejaVu Sans Mono") {
            dejaVu = true;
            EXPECT_EQ(entry["bundled"], false);
            EXPECT_NE(std::find(entry["weights"].begin(), entry["weights"].end(), 400), entry["weights"].end());
        }
    }
    EXPECT_TRUE(dejaVu) << "fonts-dejavu-core is a build dependency";
    EXPECT_EQ(host.CloseInputAndWait(), 0);
}

TEST_F(SettingsHostTest, FontPreviewIsADecodablePngOfTheAskedSize) {
    HostProcess host({"--settings-host", Config().string()});
    StartupSnapshot(host);
    struct Case {
        std::string family;
        int width;
        double scale;
        bool thumbnail;
        bool available;
    };
    for (const auto& c : {Case{"DejaVu Sans Mono", 480, 1.5, false, true}, Case{"JetBrains Mono", 200, 1, true, true},
                          Case{"No Such Family", 300, 2, false, false}}) {
        auto answer = host.Exchange(Preview(c.family, c.width, c.scale, c.thumbnail));
        ASSERT_EQ(answer["ok"], true) << answer.dump();
        const auto& preview = answer["font_preview"];
        EXPECT_EQ(preview["available"], c.available) << c.family;
        EXPECT_EQ(preview["width"], static_cast<int>(c.width * c.scale));
        EXPECT_EQ(preview["effective_weight"], 400);
        auto png = QByteArray::fromBase64(QByteArray::fromStdString(preview["png"].get<std::string>()),
                                          QByteArray::AbortOnBase64DecodingErrors);
        QImage image = QImage::fromData(png, "PNG");
        ASSERT_FALSE(image.isNull()) << c.family;
        EXPECT_EQ(image.width(), preview["width"].get<int>());
        EXPECT_EQ(image.height(), preview["height"].get<int>());
        if (c.thumbnail) {
            EXPECT_EQ(image.height(), 20);
        }
        // The background colour asked for fills the corner.
        EXPECT_EQ(image.pixelColor(0, 0), QColor(30, 30, 46)) << c.family;
    }
    auto bad = Preview("DejaVu Sans Mono", 480, 1, false);
    bad["preview"]["foreground"] = {300, 0, 0};
    EXPECT_EQ(host.Exchange(bad)["ok"], false);
    bad = Preview("DejaVu Sans Mono", 480, 1, false);
    bad["preview"].erase("font_size");
    EXPECT_EQ(host.Exchange(bad)["ok"], false);
    EXPECT_EQ(host.CloseInputAndWait(), 0);
}

TEST_F(SettingsHostTest, OpenFileRunsTheDesktopOpenerWithThePathAsOneArgument) {
    // A fake opener on PATH records its arguments; the path is hostile to a shell.
    fs::path bin = folder_.Path() / "bin";
    fs::create_directories(bin);
    fs::path record = folder_.Path() / "opened.txt";
    WriteText(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.string() + "'\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    fs::path config = folder_.Path() / "my $(touch pwned) settings.toml";

    HostProcess host({"--settings-host", config.string()},
                     {"PATH=" + bin.string() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "")});
    StartupSnapshot(host);
    auto answer = host.Exchange({{"action", "open-file"}});
    EXPECT_EQ(answer, json({{"ok", true}}));
    EXPECT_EQ(ReadText(record), "1\n" + config.string() + "\n");
    EXPECT_TRUE(fs::exists(config)) << "a missing file is created with the defaults before it is opened";
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));

    WriteText(bin / "xdg-open", "#!/bin/sh\nexit 3\n");
    auto failed = host.Exchange({{"action", "open-file"}});
    EXPECT_EQ(failed["ok"], false);
    EXPECT_NE(failed["error"].get<std::string>().find("status 3"), std::string::npos) << failed["error"];
    EXPECT_EQ(host.CloseInputAndWait(), 0);
}

TEST_F(SettingsHostTest, FramesOutsideTheProtocolEndTheHostWithADiagnostic) {
    {
        HostProcess host({"--settings-host", Config().string()});
        StartupSnapshot(host);
        auto unknown = host.Exchange({{"action", "launch-rockets"}});
        EXPECT_EQ(unknown["ok"], false);
        host.WriteFrame("{not json");
        EXPECT_EQ(host.ReadFrame()["ok"], false);
        // The parser would stop at the NUL byte and take the reload before it.
        host.WriteFrame(std::string("{\"action\":\"reload\"}\0x", 21));
        EXPECT_EQ(host.ReadFrame(), nlohmann::json({{"ok", false}, {"error", "The request is not valid JSON."}}));
        host.WriteRaw(std::string("\0\0\0\0", 4));  // length 0
        EXPECT_EQ(host.CloseInputAndWait(), 1);
        ASSERT_FALSE(host.ErrorLines().empty());
        EXPECT_NE(host.ErrorLines().back().find("invalid frame length 0"), std::string::npos);
    }
    for (auto [header, length] : {std::pair{std::string("\xff\xff\xff\xff", 4), "-1"},
                                  std::pair{std::string("\x01\x00\x00\x04", 4), "67108865"}}) {
        HostProcess host({"--settings-host", Config().string()});
        StartupSnapshot(host);
        host.WriteRaw(header);
        EXPECT_EQ(host.CloseInputAndWait(), 1);
        ASSERT_FALSE(host.ErrorLines().empty());
        EXPECT_NE(host.ErrorLines().back().find(std::string("invalid frame length ") + length), std::string::npos)
            << host.ErrorLines().back();
    }
    {
        HostProcess host({"--settings-host", Config().string()});
        StartupSnapshot(host);
        host.WriteRaw(std::string("\x10\0\0\0{\"act", 9));  // the input ends inside a frame
        EXPECT_EQ(host.CloseInputAndWait(), 1);
    }
}

TEST_F(SettingsHostTest, TheDemoSamplesLoadAndSaveUnchanged) {
    const fs::path samples = fs::path(WEXEN_SOURCE_DIR) / "demo" / "samples";
    fs::copy_file(samples / "terminal.wexen.toml", Config());
    fs::copy_file(samples / "picker.wexen.toml", Favorites());
    {
        HostProcess host({"--settings-host", Config().string()});
        auto snapshot = StartupSnapshot(host);
        EXPECT_EQ(Field(snapshot["fields"], "window.columns")["input"], "132");
        auto saved = host.Exchange(TerminalSave(snapshot, {}));
        ASSERT_EQ(saved["ok"], true) << saved.dump();
        EXPECT_EQ(saved["snapshot"]["fields"], snapshot["fields"]);
        EXPECT_EQ(host.CloseInputAndWait(), 0);
    }
    {
        HostProcess host({"--settings-host", Favorites().string(), "--picker"});
        auto snapshot = StartupSnapshot(host);
        EXPECT_FALSE(snapshot["favorites"].empty());
        json favorites = json::array();
        for (const auto& favorite : snapshot["favorites"]) {
            json forms = json::array();
            for (const auto& field : favorite["fields"]) forms.push_back(SaveForm(field));
            favorites.push_back({{"id", favorite["id"]}, {"fields", forms}});
        }
        auto saved = host.Exchange({{"action", "save"}, {"favorites", favorites}});
        ASSERT_EQ(saved["ok"], true) << saved.dump();
        EXPECT_EQ(saved["snapshot"]["favorites"], snapshot["favorites"]);
        EXPECT_EQ(host.CloseInputAndWait(), 0);
    }
}

TEST_F(SettingsHostTest, PickerFavoritesRoundTripThroughTheFile) {
    WriteText(Favorites(), R"(version = 1

[[favorites]]
name = "Build"
description = "Release build"
program = "make"
args = ["-j", "8"]
tags = ["dev"]
platforms = ["linux", "windows"]
exit_behavior = "wait-for-key"
wait_for_key_on = [1, 2]

[[favorites]]
name = "Logs"
program = "journalctl"
)");
    HostProcess host({"--settings-host", Favorites().string(), "--picker"});
    auto snapshot = StartupSnapshot(host);
    EXPECT_EQ(snapshot["version"], 6);
    EXPECT_EQ(snapshot["document"], "picker");
    EXPECT_EQ(snapshot["picker_path"], Favorites().string());
    EXPECT_EQ(snapshot["maximum_favorites"], 256);
    ASSERT_EQ(snapshot["favorites"].size(), 2u);
    const std::vector<std::string> keys = {"name",     "description", "program",       "args",           "working_directory",
                                           "tags",     "platforms",   "exit_behavior", "wait_for_key_on"};
    for (const auto& fields : {snapshot["favorite_template"], snapshot["favorites"][0]["fields"]}) {
        std::vector<std::string> seen;
        for (const auto& field : fields) {
            seen.push_back(field["key"]);
            EXPECT_EQ(field["section"], "favorite");
        }
        EXPECT_EQ(seen, keys);
    }
    const auto& build = snapshot["favorites"][0]["fields"];
    EXPECT_EQ(Field(build, "favorite.args")["items"], json({"-j", "8"}));
    EXPECT_EQ(Field(build, "favorite.wait_for_key_on")["input"], "[]");
    EXPECT_EQ(Field(build, "favorite.wait_for_key_on")["items"], json({"1", "2"}));
    EXPECT_EQ(Field(build, "favorite.platforms")["input"], "[\"linux\",\"windows\"]");
    EXPECT_EQ(Field(snapshot["favorites"][1]["fields"], "favorite.working_directory")["input"], "inherit");

    // The editor renames one favorite, adds one from the template and sends all of them.
    auto favorite = [](const json& fields, std::int64_t id, const std::map<std::string, json>& changes) {
        json forms = json::array();
        for (const auto& field : fields) {
            auto form = SaveForm(field);
            auto change = changes.find(field["key"].get<std::string>());
            if (change != changes.end()) form.update(change->second);
            forms.push_back(form);
        }
        return json{{"id", id}, {"fields", forms}};
    };
    json favorites = {favorite(snapshot["favorites"][1]["fields"], 2, {{"name", {{"input", "System logs"}}}}),
                      favorite(snapshot["favorites"][0]["fields"], 1, {}),
                      favorite(snapshot["favorite_template"], -1,
                               {{"name", {{"input", "New favorite"}}}, {"program", {{"input", "htop"}}}})};
    auto saved = host.Exchange({{"action", "save"}, {"favorites", favorites}});
    ASSERT_EQ(saved["ok"], true) << saved.dump();
    ASSERT_EQ(saved["snapshot"]["favorites"].size(), 3u);
    EXPECT_EQ(Field(saved["snapshot"]["favorites"][0]["fields"], "favorite.name")["input"], "System logs");

    auto file = toml::parse_file(Favorites().string());
    EXPECT_EQ(file["version"].value<std::int64_t>(), 1);
    auto* list = file["favorites"].as_array();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(file["favorites"][0]["name"].value<std::string>(), "System logs");
    EXPECT_EQ(file["favorites"][1]["wait_for_key_on"][1].value<std::int64_t>(), 2);
    EXPECT_EQ(file["favorites"][1]["args"][0].value<std::string>(), "-j");
    EXPECT_EQ(file["favorites"][2]["program"].value<std::string>(), "htop");

    // A favorite the picker would refuse is not written.
    const std::string before = ReadText(Favorites());
    json duplicate = {favorites[0], favorites[0]};
    auto refused = host.Exchange({{"action", "save"}, {"favorites", duplicate}});
    EXPECT_EQ(refused["ok"], false);
    EXPECT_NE(refused["error"].get<std::string>().find("duplicate favorite name System logs"), std::string::npos)
        << refused["error"];
    EXPECT_EQ(ReadText(Favorites()), before);

    auto reloaded = host.Exchange({{"action", "reload"}});
    EXPECT_EQ(reloaded["snapshot"]["favorites"], saved["snapshot"]["favorites"]);
    EXPECT_EQ(host.CloseInputAndWait(), 0);
}

} // namespace
} // namespace wexen::devhost::testing
