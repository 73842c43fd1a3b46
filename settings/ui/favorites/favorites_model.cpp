#include "settings/ui/favorites/favorites_model.h"

#include "settings/backend/backend_json.h"
#include "settings/backend/errors.h"
#include "settings/ui/editors/editor_widgets.h"

#include <algorithm>
#include <vector>

namespace wexen::settings {

void ValidatePickerSnapshot(const SettingsSnapshot& snapshot) {
    if (snapshot.Document != "picker" || !snapshot.Favorites || !snapshot.FavoriteTemplate ||
        !snapshot.MaximumFavorites)
        throw InvalidDataError("The settings backend omitted its picker configuration metadata.");
}

const std::shared_ptr<SettingsField>& FavoriteField(const SettingsFavorite& favorite, std::string_view key) {
    if (favorite.Fields)
        for (const auto& field : *favorite.Fields)
            if (field && field->Key == key)
                return field;
    throw InvalidDataError("The settings backend sent favorite " + std::to_string(favorite.Id) +
                           " without its " + std::string(key) + " field.");
}

void CheckFavoriteFields(const SettingsFavorite& favorite) {
    for (const FavoriteDetailGroup& group : kFavoriteDetailGroups)
        for (std::string_view key : group.keys)
            if (!key.empty())
                FavoriteField(favorite, key);
}

void CheckFavoriteFields(const SettingsSnapshot& snapshot) {
    if (!snapshot.Favorites)
        return;
    for (const auto& favorite : *snapshot.Favorites) {
        if (!favorite)
            throw InvalidDataError("The settings backend sent an empty favorite.");
        CheckFavoriteFields(*favorite);
    }
}

std::string FavoriteName(const SettingsFavorite& favorite) {
    const NullableText& name = FavoriteField(favorite, "name")->Input;
    return name && !name->empty() ? *name : std::string(kUnnamedFavorite);
}

std::string FavoriteDescription(const SettingsFavorite& favorite) {
    return FavoriteField(favorite, "description")->Input.value_or(std::string());
}

std::string EncodeFavoritesState(const SettingsSnapshot* snapshot) {
    std::vector<FavoriteInput> inputs;
    if (snapshot && snapshot->Favorites)
        for (const auto& favorite : *snapshot->Favorites) {
            if (!favorite)
                continue;
            std::optional<std::vector<FieldInput>> fields;
            if (favorite->Fields) {
                fields.emplace();
                for (const auto& field : *favorite->Fields)
                    if (field)
                        fields->push_back(field->ToInput());
            }
            inputs.push_back(FavoriteInput{favorite->Id, std::move(fields)});
        }
    return BackendJsonContext::EncodeFavoriteInputArray(inputs);
}

std::string NewFavoriteName(const SettingsFavoriteList& favorites) {
    const auto taken = [&favorites](const QString& candidate) {
        return std::any_of(favorites.begin(), favorites.end(), [&candidate](const auto& favorite) {
            return favorite &&
                   ToQString(FavoriteName(*favorite)).trimmed().compare(candidate, Qt::CaseInsensitive) == 0;
        });
    };
    QString candidate = QStringLiteral("New favorite");
    for (int number = 2; taken(candidate); ++number)
        candidate = QStringLiteral("New favorite %1").arg(number);
    return ToUtf8(candidate);
}

SettingsFieldList CopyFavoriteTemplate(const SettingsFieldList& fields) {
    SettingsFieldList copies;
    copies.reserve(fields.size());
    for (const auto& field : fields) {
        if (!field)
            throw InvalidDataError("The settings backend sent an empty field in its favorite template.");
        auto kind = field->Kind ? std::make_shared<SettingsKind>(field->Kind->Type, field->Kind->Choices)
                                : nullptr;
        copies.push_back(std::make_shared<SettingsField>(field->Section, field->Key, std::move(kind), field->Help,
                                                         field->Input, field->Items, field->MaximumItems,
                                                         field->Range));
    }
    return copies;
}

bool FavoriteMatches(const SettingsFavorite& favorite, const QString& query) {
    if (query.isEmpty())
        return true;
    const auto contains = [&query](const NullableText& text) {
        return text && ToQString(*text).contains(query, Qt::CaseInsensitive);
    };
    if (!favorite.Fields)
        return false;
    return std::any_of(favorite.Fields->begin(), favorite.Fields->end(), [&contains](const auto& field) {
        return field && (contains(field->Input) ||
                         (field->Items && std::any_of(field->Items->begin(), field->Items->end(), contains)));
    });
}

QString FavoritesCountText(int count, int visible) {
    if (visible != count)
        return visible == 0 ? QStringLiteral("No matching favorites")
                            : QStringLiteral("%1 of %2 favorites").arg(visible).arg(count);
    return count == 1 ? QStringLiteral("1 favorite") : QStringLiteral("%1 favorites").arg(count);
}

} // namespace wexen::settings
