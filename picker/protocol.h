#pragma once
// The picker protocol: length-prefixed JSON frames over the host connection,
// the messages the picker writes and the lenient readers of the host's.
#include "picker/error.h"
#include "picker/favorites.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wexen::picker {

inline constexpr std::uint16_t PICKER_PROTOCOL_VERSION = 1;
inline constexpr std::size_t MAX_PICKER_FRAME_BYTES = 65536;

inline constexpr std::string_view kPickerName = "wexen-picker";
inline constexpr std::string_view kPickerVersion = "0.13.1";

struct PickerInfo {
    std::string name{kPickerName};
    std::string version{kPickerVersion};
};

struct PickerHello {
    std::uint16_t version = PICKER_PROTOCOL_VERSION;
    std::string type = "hello";
    std::string token;
    PickerInfo picker;
};

struct DefaultShellTarget {
    friend bool operator==(const DefaultShellTarget&, const DefaultShellTarget&) = default;
};
struct CommandTarget {
    std::string program;
    std::vector<std::string> args;
    friend bool operator==(const CommandTarget&, const CommandTarget&) = default;
};
using LaunchTarget = std::variant<DefaultShellTarget, CommandTarget>;

struct InheritWorkingDirectory {
    friend bool operator==(const InheritWorkingDirectory&, const InheritWorkingDirectory&) = default;
};
struct PathWorkingDirectory {
    std::string path;
    friend bool operator==(const PathWorkingDirectory&, const PathWorkingDirectory&) = default;
};
using LaunchWorkingDirectory = std::variant<InheritWorkingDirectory, PathWorkingDirectory>;

struct LaunchRequest {
    std::uint16_t version = PICKER_PROTOCOL_VERSION;
    std::string type = "select";
    std::uint64_t request_id = 0;
    LaunchTarget target = DefaultShellTarget{};
    LaunchWorkingDirectory working_directory = InheritWorkingDirectory{};
    PaneExitBehavior exit_behavior = PaneExitBehavior::Close;
    std::optional<WaitForKeyCondition> wait_for_key_on = std::nullopt; // left out of the JSON when absent
};

struct CancelRequest {
    std::uint16_t version = PICKER_PROTOCOL_VERSION;
    std::string type = "cancel";
};

using PickerMessage = std::variant<PickerHello, LaunchRequest, CancelRequest>;

enum class PickerLaunchMode { Normal, Elevated };

struct Ready {
    std::uint16_t version = 0;
    std::string type;
    PickerLaunchMode launch_mode = PickerLaunchMode::Normal;
};

struct StatusMessage {
    std::uint16_t version = 0;
    std::string type;
    std::uint64_t request_id = 0;
    std::optional<std::string> reason;
    std::optional<std::string> message;
};

// The error chain text of the failure that stopped the reader thread.
struct ReaderFailure {
    std::string text;
};

// What the reader thread hands to the main thread.
using HostEvent = std::variant<StatusMessage, ReaderFailure>;

// The compact JSON body of a picker message (no size check).
Result<std::string> serialize_picker_message(const PickerMessage& message);
std::string serialize_hello(const PickerHello& hello);
std::string serialize_launch_request(const LaunchRequest& request);
std::string serialize_cancel(const CancelRequest& cancel);
std::string serialize_wait_for_key_on(const WaitForKeyCondition& condition);

// Encodes, checks the size, then writes the length and the body.
Result<> write_picker_frame(int fd, const PickerMessage& message);
// Writes one frame holding `body` as it stands (size checked first).
Result<> write_frame_body(int fd, std::string_view body);

// One frame's body parsed as a JSON value.
Result<nlohmann::json> read_picker_frame(int fd);
// Parses a frame body as one JSON value followed only by JSON white space.
Result<nlohmann::json> parse_frame_body(std::string_view body);

Result<Ready> deserialize_ready(const nlohmann::json& value);
Result<StatusMessage> deserialize_status_message(const nlohmann::json& value);
Result<PickerLaunchMode> deserialize_launch_mode(const nlohmann::json& value);

Result<Ready> read_ready(int fd);
Result<StatusMessage> read_status_message(int fd);

} // namespace wexen::picker
