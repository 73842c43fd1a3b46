#pragma once
// What the settings form shows for a section or a search, and the draft's
// unsaved-change tracking, as plain functions over the snapshot. The window
// turns a plan into cards; nothing here touches a widget.

#include "settings/backend/records.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wexen::settings {

using TextFunction = std::function<std::string(const std::string&)>;

// "terminal.font_family", "terminal.font_weight", "terminal.font_size", "terminal.line_height".
bool IsFontField(std::string_view id);
// The font fields and "terminal.theme", "terminal.foreground", "terminal.background".
bool IsAppearanceField(std::string_view id);

struct FormEntry {
    enum class Type {
        GroupHeading,   // `text` is the section label
        AppearanceCard, // the one appearance card, where its first field stands
        FieldCard,      // the card of `field`
    };
    Type type;
    std::string text;
    std::shared_ptr<SettingsField> field;
};

struct FormPlan {
    std::string heading;
    std::string description;
    // The preview row and the appearance controls are wanted.
    bool showPreview = false;
    // The Favorites card comes first.
    bool showFavoritesCard = false;
    std::vector<FormEntry> entries;
    // No field is visible: "No settings match your search." is shown.
    bool empty() const { return std::none_of(entries.begin(), entries.end(), [](const FormEntry& e) {
        return e.type != FormEntry::Type::GroupHeading;
    }); }
};

// The search text with leading and trailing white space removed.
std::string TrimmedQuery(const std::string& searchText);

// Whether `field` is found by the (trimmed, non-empty) query: its id, label
// and help, compared ignoring case.
bool MatchesQuery(const SettingsField& field, const std::string& query, const TextFunction& label);

// The texts that a search looks in, each made once and kept while its field
// lives: every key typed in the search box searches every field again.
class SearchTexts {
public:
    const QString& Of(const std::shared_ptr<SettingsField>& field, const TextFunction& label);
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        std::weak_ptr<SettingsField> field; // a field made where a gone one was is not it
        QString text;
    };
    std::unordered_map<const SettingsField*, Entry> entries_;
};

// The page for `currentSection`, or for the search `searchText` when its
// trimmed text is not empty. `label` is the display label of a key,
// `sectionDescription` the description of a section key; `texts`, when
// given, keeps the search texts for the next search.
FormPlan PlanForm(const SettingsSnapshot& snapshot, const std::string& currentSection,
                  const std::string& searchText, const TextFunction& label,
                  const TextFunction& sectionDescription, SearchTexts* texts = nullptr);

// Field id to the field's state at the last load or save; keys ordinal.
using Baseline = std::map<std::string, std::string>;

// The baseline of a freshly loaded snapshot, one entry per field, computed
// before anything is adopted. Throws ArgumentError for a field id that occurs
// twice and InvalidDataError for a field whose state cannot be computed.
Baseline ComputeBaseline(const SettingsSnapshot& snapshot);

// The number of fields whose state differs from their baseline entry. Never
// throws: a field without an entry, or whose state cannot be computed,
// counts as changed. 0 without a snapshot.
int CountUnsavedChanges(const SettingsSnapshot* snapshot, const Baseline& baseline) noexcept;

} // namespace wexen::settings
