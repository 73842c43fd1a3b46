// The picker favorites file: a version and an array of favorite tables.
#include "devhost/settings_host/favorites_schema.h"
#include "devhost/settings_host/field_values.h"
#include "devhost/settings_host/host_document.h"
#include "devhost/settings_host/toml_file.h"

#include <algorithm>

namespace wexen::devhost {
namespace {

constexpr std::size_t kFieldCount = 9;

// The favorite's value for each field, in field order; nullptr where missing.
// A favorite may also be written as an array of its values in field order.
std::vector<const toml::node*> FavoriteValues(const toml::node& node, std::size_t position) {
    const auto& schemas = FavoriteFields();
    std::vector<const toml::node*> values(kFieldCount, nullptr);
    const std::string where = "favorite " + std::to_string(position + 1);
    if (const auto* table = node.as_table()) {
        for (const auto& [key, value] : *table) {
            auto schema = std::find_if(schemas.begin(), schemas.end(), [&](const SettingSchema& s) { return s.key == key.str(); });
            if (schema == schemas.end()) throw HostError(where + " has the unknown key " + std::string(key.str()) + ".");
            values[static_cast<std::size_t>(schema - schemas.begin())] = &value;
        }
    } else if (const auto* array = node.as_array()) {
        for (std::size_t i = 0; i < std::min(array->size(), kFieldCount); ++i) values[i] = array->get(i);
    } else {
        throw HostError(where + " must be a table.");
    }
    return values;
}

// Values the picker assumes when the key is missing are left out of the file.
bool IsDefault(const SettingSchema& schema, const StoredValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return true;
    if (const auto* array = std::get_if<toml::array>(&value)) return array->empty() && schema.type != "wait-condition";
    if (const auto* text = std::get_if<std::string>(&value))
        return schema.key != "name" && schema.key != "program" && *text == schema.defaultInput;
    return false;
}

class PickerDocument final : public HostDocument {
public:
    using HostDocument::HostDocument;

    DocumentSnapshot Load() const override {
        auto table = ReadTomlFile(path_).value_or(toml::table{});
        DocumentSnapshot snapshot;
        snapshot.path = path_.string();
        snapshot.document = "picker";
        snapshot.sections = {"favorite"};
        snapshot.pickerPath = path_.string();
        snapshot.maximumFavorites = kMaximumFavorites;
        snapshot.favoriteTemplate.emplace();
        for (const auto& schema : FavoriteFields()) snapshot.favoriteTemplate->push_back(ReadField(schema, nullptr));
        snapshot.favorites.emplace();
        try {
            CheckTopLevel(table);
            if (const auto* favorites = table.get("favorites")) {
                const auto* array = favorites->as_array();
                if (!array) throw HostError("favorites must be an array of tables.");
                for (std::size_t i = 0; i < array->size(); ++i) {
                    auto values = FavoriteValues(*array->get(i), i);
                    FavoriteState favorite{static_cast<std::int64_t>(i + 1), {}};
                    for (std::size_t f = 0; f < kFieldCount; ++f)
                        favorite.fields.push_back(ReadField(FavoriteFields()[f], values[f]));
                    snapshot.favorites->push_back(std::move(favorite));
                }
            }
        } catch (const HostError& error) {
            throw HostError("The favorites in " + path_.string() + " are not valid: " + error.what());
        }
        return snapshot;
    }

    DocumentSnapshot Save(const SaveRequest& request) override {
        if (!request.favorites) throw HostError("The save request carries no favorites.");
        std::vector<FavoriteInputs> inputs;
        for (const auto& favorite : *request.favorites) inputs.push_back(Ordered(favorite));
        toml::array favorites;
        try {
            CheckFavorites(inputs);
            for (const auto& fields : inputs) {
                toml::table entry;
                for (std::size_t f = 0; f < kFieldCount; ++f) {
                    const auto& schema = FavoriteFields()[f];
                    auto value = ParseSubmitted(schema, fields[f]);
                    if (!IsDefault(schema, value)) Store(entry, schema.key, std::move(value));
                }
                favorites.push_back(std::move(entry));
            }
        } catch (const HostError& error) {
            throw HostError(std::string("Nothing was saved: ") + error.what() + ".");
        }
        toml::table table;
        table.insert("version", 1);
        table.insert("favorites", std::move(favorites));
        WriteTomlFileAtomically(path_, table);
        return Load();
    }

    void CreateIfMissing() override {
        std::error_code error;
        if (std::filesystem::exists(path_, error)) return;
        toml::table table;
        table.insert("version", 1);
        table.insert("favorites", toml::array{});
        WriteTomlFileAtomically(path_, table);
    }

private:
    static void CheckTopLevel(const toml::table& table) {
        for (const auto& [key, value] : table)
            if (key.str() != "version" && key.str() != "favorites")
                throw HostError("the file has the unknown key " + std::string(key.str()) + ".");
        if (const auto* version = table.get("version")) {
            auto number = version->value<std::int64_t>();
            if (!version->is_integer() || *number < 0 || *number > 65535)
                throw HostError("version must be a whole number from 0 to 65535.");
            if (*number != 1) throw HostError("unsupported picker configuration version " + std::to_string(*number) + ".");
        }
    }

    // The submitted fields in field order; a missing field takes its default.
    static FavoriteInputs Ordered(const SubmittedFavorite& favorite) {
        FavoriteInputs ordered;
        for (const auto& schema : FavoriteFields()) {
            auto field = ReadField(schema, nullptr);
            SubmittedField input{schema.section, schema.key, field.input, field.items};
            for (const auto& submitted : favorite.fields)
                if (submitted.key == schema.key) input = submitted;
            ordered.push_back(std::move(input));
        }
        for (const auto& submitted : favorite.fields) {
            const auto& schemas = FavoriteFields();
            if (std::none_of(schemas.begin(), schemas.end(), [&](const SettingSchema& s) { return s.key == submitted.key; }))
                throw HostError("Nothing was saved: favorites have no field " + submitted.key + ".");
        }
        return ordered;
    }

};

} // namespace

std::unique_ptr<HostDocument> OpenPickerDocument(std::filesystem::path path) {
    return std::make_unique<PickerDocument>(std::move(path));
}

} // namespace wexen::devhost
