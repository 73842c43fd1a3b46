#include "settings/ui/app/launch_options.h"

#include "settings/backend/errors.h"

#include <gtest/gtest.h>

#include <vector>

namespace wexen::settings {
namespace {

const std::filesystem::path kHere = "/home/user/work";

struct Refused {
    std::vector<std::string> arguments;
    std::string message;
};

class RefusedOptions : public testing::TestWithParam<Refused> {};

TEST_P(RefusedOptions, GiveTheFixedMessage) {
    const Refused& row = GetParam();
    try {
        ParseLaunchOptions(row.arguments, kHere);
        FAIL() << "accepted";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.Message(), row.message);
    }
}

const std::string kMissingValue = "A settings launch option is missing its value.";
const std::string kInvalid = "Invalid settings launch option.";
const std::string kNoPath = "Launch Wexen Settings with --edit-config or --edit-picker-config.";

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedOptions,
    testing::Values(
        Refused{{}, kNoPath},
        Refused{{"--config"}, kMissingValue},
        Refused{{"--bogus"}, kMissingValue},  // the value test comes first
        Refused{{"--config", "a.toml", "--page"}, kMissingValue},
        Refused{{"--config", "a.toml", "--config", "b.toml"}, kInvalid},
        Refused{{"--picker-config", "a.toml", "--picker-config", "b.toml"}, kInvalid},
        Refused{{"--page", "window", "--config", "a.toml"}, kInvalid},
        Refused{{"--Config", "a.toml"}, kInvalid},
        Refused{{"--bogus", "x", "--config", "a.toml"}, kInvalid},
        Refused{{"--picker-config", "p.toml"}, kNoPath},
        Refused{{"--config", "a.toml", "--page", "picker-favorites"}, kNoPath},
        Refused{{"a.toml"}, kMissingValue}));

TEST(LaunchOptions, AcceptedCombinations) {
    struct Row {
        std::vector<std::string> arguments;
        std::optional<std::string> config, picker;
        bool pickerPage;
        std::string active;
    };
    const std::vector<Row> rows = {
        {{"--config", "/etc/wexen.toml"}, "/etc/wexen.toml", std::nullopt, false, "/etc/wexen.toml"},
        {{"--config", "wexen.toml"}, "/home/user/work/wexen.toml", std::nullopt, false,
         "/home/user/work/wexen.toml"},
        // ".." is the system's to resolve: the working folder may be reached through a link.
        {{"--config", "../a/./b.toml"}, "/home/user/work/../a/b.toml", std::nullopt, false,
         "/home/user/work/../a/b.toml"},
        {{"--config", "/c.toml", "--picker-config", "/p.toml"}, "/c.toml", "/p.toml", false,
         "/c.toml"},
        {{"--page", "picker-favorites", "--picker-config", "/p dir/p.toml", "--page",
          "picker-favorites"},
         std::nullopt, "/p dir/p.toml", true, "/p dir/p.toml"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.empty() ? "" : row.arguments.front() + " " + row.arguments[1]);
        const LaunchOptions options = ParseLaunchOptions(row.arguments, kHere);
        EXPECT_EQ(options.configPath, row.config);
        EXPECT_EQ(options.pickerPath, row.picker);
        EXPECT_EQ(options.pickerPage, row.pickerPage);
        EXPECT_EQ(options.page, row.pickerPage ? "picker-favorites" : "window");
        EXPECT_EQ(options.activePath, row.active);
    }
}

TEST(LaunchOptions, EmptyPathIsAPathError) {
    const std::vector<std::string> arguments = {"--config", ""};
    EXPECT_THROW(ParseLaunchOptions(arguments, kHere), ArgumentError);
}

} // namespace
} // namespace wexen::settings
