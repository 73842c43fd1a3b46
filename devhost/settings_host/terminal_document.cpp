// The terminal configuration: one TOML table per section, one key per setting.
#include "devhost/settings_host/field_values.h"
#include "devhost/settings_host/host_document.h"
#include "devhost/settings_host/terminal_schema.h"
#include "devhost/settings_host/toml_file.h"

#include <map>

namespace wexen::devhost {
namespace {

const SettingSchema* FindSchema(const std::string& section, const std::string& key) {
    for (const auto& schema : TerminalFields())
        if (schema.section == section && schema.key == key) return &schema;
    return nullptr;
}

std::string JoinSentences(const std::vector<std::string>& sentences) {
    std::string text;
    for (const auto& sentence : sentences) text += (text.empty() ? "" : " ") + sentence;
    return text;
}

class TerminalDocument final : public HostDocument {
public:
    using HostDocument::HostDocument;

    DocumentSnapshot Load() const override {
        auto table = ReadTomlFile(path_).value_or(toml::table{});
        DocumentSnapshot snapshot;
        snapshot.path = path_.string();
        snapshot.document = "terminal";
        snapshot.sections = TerminalSections();
        snapshot.pickerPath = (path_.parent_path() / "picker.wexen.toml").string();
        snapshot.themePreviews = TerminalThemes();
        try {
            for (const auto& schema : TerminalFields()) {
                const auto* section = SectionOf(table, schema.section);
                snapshot.fields.push_back(ReadField(schema, section ? section->get(schema.key) : nullptr));
            }
        } catch (const HostError& error) {
            throw HostError("The settings in " + path_.string() + " are not valid: " + error.what());
        }
        return snapshot;
    }

    DocumentSnapshot Save(const SaveRequest& request) override {
        if (!request.fields) throw HostError("The save request carries no settings fields.");
        std::map<const SettingSchema*, StoredValue> changes;
        std::vector<std::string> problems;
        for (const auto& submitted : *request.fields) {
            const SettingSchema* schema = FindSchema(submitted.section, submitted.key);
            if (!schema) {
                problems.push_back("Unknown setting " + submitted.section + "." + submitted.key + ".");
                continue;
            }
            try {
                changes[schema] = ParseSubmitted(*schema, submitted);
            } catch (const HostError& error) {
                problems.push_back(error.what());
            }
        }
        if (!problems.empty()) throw HostError("Nothing was saved. " + JoinSentences(problems));

        // Keys this schema does not know stay in the file as they were.
        auto table = ReadTomlFile(path_).value_or(toml::table{});
        for (auto& [schema, value] : changes) {
            auto* section = SectionOf(table, schema->section);
            if (!section) {
                table.insert_or_assign(schema->section, toml::table{});
                section = table[schema->section].as_table();
            }
            Store(*section, schema->key, std::move(value));
        }
        WriteTomlFileAtomically(path_, table);
        return Load();
    }

    void CreateIfMissing() override {
        std::error_code error;
        if (std::filesystem::exists(path_, error)) return;
        toml::table table;
        for (const auto& schema : TerminalFields()) {
            SubmittedField submitted{schema.section, schema.key, schema.defaultInput, schema.defaultItems};
            if (!table.contains(schema.section)) table.insert_or_assign(schema.section, toml::table{});
            Store(*table[schema.section].as_table(), schema.key, ParseSubmitted(schema, submitted));
        }
        WriteTomlFileAtomically(path_, table);
    }

private:
    // The section's table; throws when the key holds something else.
    toml::table* SectionOf(toml::table& table, const std::string& section) const {
        auto* node = table.get(section);
        if (!node) return nullptr;
        auto* sectionTable = node->as_table();
        if (!sectionTable) throw HostError("[" + section + "] in " + path_.string() + " must be a table.");
        return sectionTable;
    }

};

} // namespace

std::unique_ptr<HostDocument> OpenTerminalDocument(std::filesystem::path path) {
    return std::make_unique<TerminalDocument>(std::move(path));
}

} // namespace wexen::devhost
