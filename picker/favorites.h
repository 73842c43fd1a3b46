#pragma once
// The favorites file picker.wexen.toml: its schema, the search for the file,
// decoding, validation and the platform filter. Loading never fails: problems
// become the status text and the list stays empty.
#include "picker/error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wexen::picker {

enum class PaneExitBehavior { Close, WaitForKey };

// In this order: always, failure, success.
enum class WaitForKeyPreset { Always, Failure, Success };

// A preset word, or a list of exit codes (possibly empty).
using WaitForKeyCondition = std::variant<WaitForKeyPreset, std::vector<std::uint32_t>>;

struct Favorite {
    std::string name;
    std::string description;
    std::string program;
    std::vector<std::string> args;
    std::string working_directory = "inherit";
    std::vector<std::string> tags;
    std::vector<std::string> platforms;
    PaneExitBehavior exit_behavior = PaneExitBehavior::Close;
    std::optional<WaitForKeyCondition> wait_for_key_on;

    friend bool operator==(const Favorite&, const Favorite&) = default;
};

struct FavoritesConfig {
    std::uint16_t version = 1;
    std::vector<Favorite> favorites;
};

// What validate_exit_policy judges; an entry without a condition puts the
// preset always in its place.
struct ExitPolicy {
    WaitForKeyCondition wait_for_key_on = WaitForKeyPreset::Always;
    PaneExitBehavior exit_behavior = PaneExitBehavior::Close;
};

struct LoadedFavorites {
    std::vector<Favorite> favorites; // validated and filtered, in file order
    std::optional<std::string> status;
};

// The platform word whose favorites the picker lists (besides those for every
// platform): the system the picker is built for, since a favorite's program
// is only there on the platforms it is marked for.
#if defined(_WIN32)
inline constexpr std::string_view kListedPlatform = "windows";
#elif defined(__APPLE__)
inline constexpr std::string_view kListedPlatform = "macos";
#elif defined(__linux__)
inline constexpr std::string_view kListedPlatform = "linux";
#else
#error "no favorites platform word for this system"
#endif

inline constexpr std::size_t kMaxFavorites = 256;
inline constexpr std::size_t kMaxNameBytes = 256;
inline constexpr std::size_t kMaxDescriptionBytes = 1024;
inline constexpr std::size_t kMaxWorkingDirectoryBytes = 4096;
inline constexpr std::size_t kMaxTags = 32;
inline constexpr std::size_t kMaxTagBytes = 64;
inline constexpr std::size_t kMaxProgramBytes = 4096;
inline constexpr std::size_t kMaxArguments = 256;
inline constexpr std::size_t kMaxArgumentBytes = 16384;
inline constexpr std::size_t kMaxExitCodes = 256;

// `config_path` is the path given with --config, if any.
LoadedFavorites load_favorites(const std::optional<std::filesystem::path>& config_path);

// The candidate paths, in search order, from the environment.
std::vector<std::filesystem::path> favorites_paths();
// The same from the two folders: roaming application data ($XDG_CONFIG_HOME
// when set and absolute, else ~/.config) and the user profile ($HOME).
std::vector<std::filesystem::path> favorites_paths(const std::optional<std::filesystem::path>& app_data,
                                                   const std::optional<std::filesystem::path>& profile);

Result<FavoritesConfig> parse_favorites_config(std::string_view text);
Result<> check_favorites_config(const FavoritesConfig& config);
Result<> validate_favorites(const std::vector<Favorite>& favorites);
Result<> validate_exit_policy(const ExitPolicy& policy);
// The favorites that are unmarked or marked for `platform`, in their order.
std::vector<Favorite> keep_platform_favorites(std::vector<Favorite> favorites,
                                              std::string_view platform = kListedPlatform);
Favorite default_favorite();

} // namespace wexen::picker
