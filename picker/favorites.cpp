#include "picker/favorites.h"

#include "picker/unicode_text.h"
#include "picker/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace wexen::picker {
namespace {

constexpr std::string_view kFileName = "picker.wexen.toml";

std::string number(std::size_t value) { return std::to_string(value); }

Result<std::string> read_whole_file(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(os_error(errno));
    std::string text;
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            int error = errno;
            ::close(fd);
            return std::unexpected(os_error(error));
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (!is_valid_utf8(text))
        return fail("stream did not contain valid UTF-8");
    return text;
}

bool is_listable_file(const std::filesystem::path& path) {
    std::error_code error;
    auto status = std::filesystem::status(path, error); // follows links
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::optional<std::filesystem::path> environment_path(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::filesystem::path(value);
}

Result<> validate_command(const Favorite& favorite) {
    if (favorite.program.empty())
        return fail("program must not be empty");
    if (favorite.program.size() > kMaxProgramBytes)
        return fail("program exceeds " + number(kMaxProgramBytes) + " bytes");
    if (favorite.args.size() > kMaxArguments)
        return fail("command exceeds " + number(kMaxArguments) + " arguments");
    for (const std::string& argument : favorite.args)
        if (argument.size() > kMaxArgumentBytes)
            return fail("command argument exceeds " + number(kMaxArgumentBytes) + " bytes");
    return {};
}

bool is_known_platform(std::string_view platform) {
    return platform == "windows" || platform == "linux" || platform == "macos";
}

const std::string kRequiresWaitForKey = "wait_for_key_on requires exit_behavior = \"wait-for-key\"";

// One favorite's checks after the name checks; `n` is its trimmed name.
Result<> validate_favorite_fields(const Favorite& favorite, const std::string& n) {
    const std::string entry = "favorite " + n;
    if (auto command = validate_command(favorite); !command)
        return fail(entry + " command is invalid", command.error());
    if (favorite.working_directory.empty())
        return fail(entry + " working_directory must not be empty");
    if (favorite.working_directory.size() > kMaxWorkingDirectoryBytes)
        return fail(entry + " working_directory exceeds " + number(kMaxWorkingDirectoryBytes) + " UTF-8 bytes");
    if (favorite.tags.size() > kMaxTags)
        return fail(entry + " exceeds " + number(kMaxTags) + " tags");
    std::set<std::string> folded_tags;
    for (const std::string& tag : favorite.tags) {
        std::string_view trimmed = trim_white_space(tag);
        if (trimmed.empty())
            return fail(entry + " tags must not be empty");
        if (tag.size() > kMaxTagBytes)
            return fail(entry + " tag exceeds " + number(kMaxTagBytes) + " UTF-8 bytes");
        if (!folded_tags.insert(lower_case_full(trimmed)).second)
            return fail(entry + " contains duplicate tag " + tag);
    }
    std::set<std::string_view> platforms;
    for (const std::string& platform : favorite.platforms) {
        if (!is_known_platform(platform))
            return fail(entry + " platform must be one of: windows, linux, macos");
        if (!platforms.insert(platform).second)
            return fail(entry + " contains duplicate platform " + platform);
    }
    ExitPolicy policy{favorite.wait_for_key_on.value_or(WaitForKeyPreset::Always), favorite.exit_behavior};
    if (auto valid = validate_exit_policy(policy); !valid)
        return fail(entry + " has an invalid exit policy", valid.error());
    if (favorite.wait_for_key_on && favorite.exit_behavior == PaneExitBehavior::Close)
        return fail(entry + ": " + kRequiresWaitForKey);
    return {};
}

} // namespace

Favorite default_favorite() { return Favorite{}; }

std::vector<std::filesystem::path> favorites_paths(const std::optional<std::filesystem::path>& app_data,
                                                   const std::optional<std::filesystem::path>& profile) {
    std::vector<std::filesystem::path> candidates;
    if (app_data)
        candidates.push_back(*app_data / "wexen" / kFileName);
    if (profile) {
        std::filesystem::path second = *profile / ".config" / "wexen" / kFileName;
        if (candidates.empty() || candidates.front() != second) // compared component by component
            candidates.push_back(std::move(second));
    }
    return candidates;
}

std::vector<std::filesystem::path> favorites_paths() {
    std::optional<std::filesystem::path> profile = environment_path("HOME");
    std::optional<std::filesystem::path> app_data = environment_path("XDG_CONFIG_HOME");
    if (app_data && !app_data->is_absolute())
        app_data.reset();
    if (!app_data && profile)
        app_data = *profile / ".config";
    return favorites_paths(app_data, profile);
}

Result<> validate_exit_policy(const ExitPolicy& policy) {
    if (const auto* codes = std::get_if<std::vector<std::uint32_t>>(&policy.wait_for_key_on)) {
        if (codes->size() > kMaxExitCodes)
            return fail("wait_for_key_on exceeds " + number(kMaxExitCodes) + " exit codes");
        std::set<std::uint32_t> seen;
        for (std::uint32_t code : *codes)
            if (!seen.insert(code).second)
                return fail("wait_for_key_on contains duplicate exit code " + std::to_string(code));
    }
    if (policy.exit_behavior == PaneExitBehavior::WaitForKey)
        return {};
    if (policy.wait_for_key_on == WaitForKeyCondition(WaitForKeyPreset::Always))
        return {};
    return fail(kRequiresWaitForKey);
}

Result<> validate_favorites(const std::vector<Favorite>& favorites) {
    if (favorites.size() > kMaxFavorites)
        return fail("favorites exceed the maximum of " + number(kMaxFavorites) + " entries");
    std::set<std::string> folded_names;
    for (const Favorite& favorite : favorites) {
        const std::string n(trim_white_space(favorite.name));
        if (n.empty())
            return fail("favorite name must not be empty");
        if (favorite.name.size() > kMaxNameBytes)
            return fail("favorite " + n + " name exceeds " + number(kMaxNameBytes) + " UTF-8 bytes");
        if (favorite.description.size() > kMaxDescriptionBytes)
            return fail("favorite " + n + " description exceeds " + number(kMaxDescriptionBytes) + " UTF-8 bytes");
        if (!folded_names.insert(lower_case_full(n)).second)
            return fail("duplicate favorite name " + n);
        if (auto valid = validate_favorite_fields(favorite, n); !valid)
            return valid;
    }
    return {};
}

Result<> check_favorites_config(const FavoritesConfig& config) {
    if (config.version != 1)
        return fail("unsupported picker configuration version " + std::to_string(config.version));
    return validate_favorites(config.favorites);
}

std::vector<Favorite> keep_platform_favorites(std::vector<Favorite> favorites, std::string_view platform) {
    std::erase_if(favorites, [platform](const Favorite& favorite) {
        return !favorite.platforms.empty() &&
               std::find(favorite.platforms.begin(), favorite.platforms.end(), platform) == favorite.platforms.end();
    });
    return favorites;
}

LoadedFavorites load_favorites(const std::optional<std::filesystem::path>& config_path) {
    std::filesystem::path path;
    if (config_path) {
        path = *config_path; // no search and no existence test: reading decides
    } else {
        auto candidates = favorites_paths();
        auto found = std::find_if(candidates.begin(), candidates.end(), is_listable_file);
        if (found == candidates.end())
            return {};
        path = *found;
    }
    const std::string shown = to_utf8_lossy(path.native());

    auto text = read_whole_file(path);
    if (!text)
        return {{}, fail("failed to read " + shown, text.error()).error().chain_text()};
    auto config = parse_favorites_config(*text);
    if (!config)
        return {{}, fail("failed to parse " + shown, config.error()).error().chain_text()};
    if (auto valid = check_favorites_config(*config); !valid)
        return {{}, valid.error().chain_text()};
    return {keep_platform_favorites(std::move(config->favorites)), std::nullopt};
}

} // namespace wexen::picker
