#include "picker/app/arguments.h"
#include "picker/app/connect.h"
#include "picker/app/environment.h"
#include "picker/app/reader_thread.h"
#include "picker/app/startup.h"

#include <gtest/gtest.h>
#include <map>

namespace wexen::picker {
namespace {

TEST(PickerArguments, Table) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error; // empty: accepted
    };
    const Case cases[] = {
        {{}, ""},
        {{"--help"}, ""},
        {{"--config", "x.toml"}, ""},
        {{"--config", ""}, ""},
        {{"--config"}, "--config requires a picker configuration path"},
        {{"--config", "a", "b"}, "too many arguments"},
        {{"--help", "x"}, "unknown argument: --help"},
        {{"--HELP"}, "unknown argument: --HELP"},
        {{"--config=x"}, "unknown argument: --config=x"},
        {{"-h", "--config"}, "unknown argument: -h"},
        {{"\xff"}, "unknown argument: \uFFFD"},
    };
    for (const Case& c : cases) {
        auto parsed = parse_arguments(c.arguments);
        if (c.error.empty())
            EXPECT_TRUE(parsed) << testing::PrintToString(c.arguments);
        else
            EXPECT_EQ(parsed ? "" : parsed.error().chain_text(), c.error);
    }
    EXPECT_TRUE(parse_arguments(std::vector<std::string>{"--help"})->help);
    EXPECT_EQ(parse_arguments(std::vector<std::string>{"--config", ""})->config, std::filesystem::path(""));
}

TEST(PickerEnvironment, ProtocolVersionText) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"1", ""}, {"+1", ""}, {"7", ""}, {"00001", ""}, {"65535", ""},
        {"", "cannot parse integer from empty string"},
        {"+", "cannot parse integer from empty string"},
        {"-1", "invalid digit found in string"},
        {" 1", "invalid digit found in string"},
        {"1.0", "invalid digit found in string"},
        {"65536", "number too large to fit in target type"},
    };
    for (auto [text, error] : cases) {
        auto version = parse_protocol_version(text);
        EXPECT_EQ(version ? "" : version.error().chain_text(), error) << text;
    }
}

TEST(PickerEnvironment, CheckedInOrder) {
    using Env = std::map<std::string, std::string>;
    const Env good = {{"WEXEN_PICKER_PROTOCOL", "1"}, {"WEXEN_PICKER_ENDPOINT", "tcp://127.0.0.1:5"},
                      {"WEXEN_PICKER_TOKEN", ""}};
    auto with = [&](std::initializer_list<std::pair<const char*, const char*>> changes) {
        Env env = good;
        for (auto [name, value] : changes) {
            if (value == nullptr)
                env.erase(name);
            else
                env[name] = value;
        }
        return env;
    };
    const std::pair<Env, std::string_view> cases[] = {
        {good, ""},
        {with({{"WEXEN_PICKER_PROTOCOL", "7"}}), ""},
        {with({{"WEXEN_PICKER_PROTOCOL", nullptr}, {"WEXEN_PICKER_ENDPOINT", nullptr}}),
         "WEXEN_PICKER_PROTOCOL is not set: environment variable not found"},
        {with({{"WEXEN_PICKER_PROTOCOL", "\xff"}}), "WEXEN_PICKER_PROTOCOL is not set: environment variable was not valid unicode"},
        {with({{"WEXEN_PICKER_PROTOCOL", "x"}, {"WEXEN_PICKER_ENDPOINT", nullptr}}),
         "invalid picker protocol version: invalid digit found in string"},
        {with({{"WEXEN_PICKER_PROTOCOL", "0"}}), "Wexen does not offer picker protocol 1"},
        {with({{"WEXEN_PICKER_ENDPOINT", nullptr}, {"WEXEN_PICKER_TOKEN", nullptr}}),
         "WEXEN_PICKER_ENDPOINT is not set: environment variable not found"},
        {with({{"WEXEN_PICKER_TOKEN", nullptr}, {"WEXEN_PICKER_ENDPOINT", "bad"}}),
         "WEXEN_PICKER_TOKEN is not set: environment variable not found"},
        {with({{"WEXEN_PICKER_ENDPOINT", "TCP://127.0.0.1:5"}}), "unsupported picker endpoint"},
        {with({{"WEXEN_PICKER_ENDPOINT", "127.0.0.1:5"}}), "unsupported picker endpoint"},
        {with({{"WEXEN_PICKER_ENDPOINT", "tcp:/"}}), "unsupported picker endpoint"},
        {with({{"WEXEN_PICKER_ENDPOINT", "tcp://"}}), ""}, // six bytes pass; connecting decides
    };
    for (const auto& [env, error] : cases) {
        auto read = read_environment([&](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(read ? "" : read.error().chain_text(), error);
    }
}

TEST(PickerConnect, SocketAddressForms) {
    struct Case {
        std::string_view text;
        std::string_view host, port; // empty host: refused
    };
    const Case cases[] = {
        {"127.0.0.1:8080", "127.0.0.1", "8080"},
        {"[::1]:9", "::1", "9"},
        {"localhost:65535", "localhost", "65535"},
        {"::1:9", "", ""},
        {"[127.0.0.1]:9", "", ""},
        {"127.0.0.1", "", ""},
        {"127.0.0.1:", "", ""},
        {":80", "", ""},
        {"127.0.0.1:65536", "", ""},
        {"127.0.0.1:8x", "", ""},
        {"[::1]9", "", ""},
    };
    for (const Case& c : cases) {
        auto split = split_socket_address(c.text);
        if (c.host.empty()) {
            EXPECT_FALSE(split) << c.text;
        } else {
            ASSERT_TRUE(split) << c.text;
            EXPECT_EQ(split->host, c.host);
            EXPECT_EQ(split->port, c.port);
        }
    }
}

TEST(PickerStartup, InitialStatus) {
    EXPECT_EQ(initial_status("broken", 1), "broken");
    EXPECT_EQ(initial_status("broken", 3), "broken");
    EXPECT_EQ(initial_status(std::nullopt, 1), std::string(kNoFavoritesHint));
    EXPECT_EQ(initial_status(std::nullopt, 2), std::nullopt);
}

TEST(PickerStartup, ReaderThreadNameFitsTheLinuxLimit) {
    EXPECT_EQ(platform_thread_name(kReaderThreadName), "wexen-picker-re");
    EXPECT_EQ(platform_thread_name("short"), "short");
}

} // namespace
} // namespace wexen::picker
