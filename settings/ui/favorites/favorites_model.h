#pragma once
// What the favorites page knows about favorites without any widget: their
// names, the fields that the detail cards show, the page's unsaved-change
// value, copies of the favorite template, the search match and the count line.

#include "settings/backend/records.h"

#include <QString>

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace wexen::settings {

// One detail card: its title and the keys of the fields it shows, in order.
struct FavoriteDetailGroup {
    std::string_view title;
    std::array<std::string_view, 4> keys; // unused places are empty
};
inline constexpr std::array<FavoriteDetailGroup, 3> kFavoriteDetailGroups = {{
    {"Details", {"name", "description"}},
    {"Launch", {"program", "args", "working_directory"}},
    {"Availability & exit", {"tags", "platforms", "exit_behavior", "wait_for_key_on"}},
}};

inline constexpr const char* kUnnamedFavorite = "(unnamed favorite)";

// Throws InvalidDataError "The settings backend omitted its picker
// configuration metadata." unless the snapshot is a picker snapshot with
// favorites, a favorite template and a maximum number of favorites.
void ValidatePickerSnapshot(const SettingsSnapshot& snapshot);

// Throws InvalidDataError unless every favorite of the snapshot is present and
// has each field that the detail cards show.
void CheckFavoriteFields(const SettingsSnapshot& snapshot);
void CheckFavoriteFields(const SettingsFavorite& favorite);

// The first field whose key is `key`; InvalidDataError naming the favorite
// and the key when it has none.
const std::shared_ptr<SettingsField>& FavoriteField(const SettingsFavorite& favorite, std::string_view key);

// The input of the field "name", or "(unnamed favorite)" when it is empty or
// absent; never trimmed.
std::string FavoriteName(const SettingsFavorite& favorite);
// The input of the field "description" (empty when absent).
std::string FavoriteDescription(const SettingsFavorite& favorite);

// The compact JSON of every favorite's save form, in order: what the page
// compares to tell unsaved changes. An empty array without a snapshot or
// favorites. Throws as SettingsField::ToInput does.
std::string EncodeFavoritesState(const SettingsSnapshot* snapshot);

// "New favorite", or "New favorite 2", 3, ... : the first that no favorite's
// trimmed name equals in any letter case.
std::string NewFavoriteName(const SettingsFavoriteList& favorites);

// A new set of fields made from the template: the members copied, the kind,
// its choices and the items as copies of their own (the range is a value).
SettingsFieldList CopyFavoriteTemplate(const SettingsFieldList& fields);

// Whether a field's input or one of its list items contains `query` in any
// letter case. An empty query matches every favorite.
bool FavoriteMatches(const SettingsFavorite& favorite, const QString& query);

// "1 favorite", "n favorites"; when a filter hides some: "v of n favorites",
// or "No matching favorites" when none is visible.
QString FavoritesCountText(int count, int visible);

} // namespace wexen::settings
