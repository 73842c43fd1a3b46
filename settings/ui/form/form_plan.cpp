#include "settings/ui/form/form_plan.h"

#include "settings/backend/errors.h"

#include <QString>
#include <array>

namespace wexen::settings {

namespace {

constexpr std::array<std::string_view, 4> kFontFields = {
    "terminal.font_family", "terminal.font_weight", "terminal.font_size", "terminal.line_height"};
constexpr std::array<std::string_view, 3> kOtherAppearanceFields = {
    "terminal.theme", "terminal.foreground", "terminal.background"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The label of a key; a field without a key or section has none.
std::string LabelOf(const TextFunction& label, const NullableText& key) {
    return key && !key->empty() ? label(*key) : std::string();
}

// What a search looks in: the id, the label and the help.
QString SearchTextOf(const SettingsField& field, const TextFunction& label) {
    return QString::fromStdString(field.Id() + " " + LabelOf(label, field.Key) + " " + field.Help.value_or(""));
}

const SettingsFieldList& FieldsOf(const SettingsSnapshot& snapshot) {
    static const SettingsFieldList none;
    return snapshot.Fields ? *snapshot.Fields : none;
}

} // namespace

bool IsFontField(std::string_view id) { return Contains(kFontFields, id); }

bool IsAppearanceField(std::string_view id) {
    return IsFontField(id) || Contains(kOtherAppearanceFields, id);
}

std::string TrimmedQuery(const std::string& searchText) {
    return QString::fromStdString(searchText).trimmed().toStdString();
}

bool MatchesQuery(const SettingsField& field, const std::string& query, const TextFunction& label) {
    return SearchTextOf(field, label).contains(QString::fromStdString(query), Qt::CaseInsensitive);
}

const QString& SearchTexts::Of(const std::shared_ptr<SettingsField>& field, const TextFunction& label) {
    Entry& entry = entries_[field.get()];
    if (entry.field.lock() != field) {
        entry.field = field;
        entry.text = SearchTextOf(*field, label);
    }
    return entry.text;
}

FormPlan PlanForm(const SettingsSnapshot& snapshot, const std::string& currentSection,
                  const std::string& searchText, const TextFunction& label,
                  const TextFunction& sectionDescription, SearchTexts* texts) {
    const std::string query = TrimmedQuery(searchText);
    const bool searching = !query.empty();
    const QString wanted = QString::fromStdString(query);
    const auto matches = [&](const std::shared_ptr<SettingsField>& field) {
        if (!texts)
            return MatchesQuery(*field, query, label);
        return texts->Of(field, label).contains(wanted, Qt::CaseInsensitive);
    };

    std::vector<std::shared_ptr<SettingsField>> visible;
    for (const auto& field : FieldsOf(snapshot)) {
        const bool shown = searching ? matches(field) : field->Section == currentSection;
        if (shown)
            visible.push_back(field);
    }

    FormPlan plan;
    plan.heading = searching ? "Search results" : label(currentSection);
    plan.description = searching ? std::to_string(visible.size()) + " matching settings"
                                 : sectionDescription(currentSection);
    plan.showPreview = std::any_of(visible.begin(), visible.end(),
                                   [](const auto& field) { return IsAppearanceField(field->Id()); });
    plan.showFavoritesCard = !searching && currentSection == "picker";

    bool appearanceCardPlaced = false;
    std::optional<NullableText> headingSection;
    for (const auto& field : visible) {
        if (searching && (!headingSection || *headingSection != field->Section)) {
            headingSection = field->Section;
            plan.entries.push_back({FormEntry::Type::GroupHeading, LabelOf(label, field->Section), nullptr});
        }
        const std::string id = field->Id();
        if (IsFontField(id) || id == "terminal.theme") {
            if (!appearanceCardPlaced)
                plan.entries.push_back({FormEntry::Type::AppearanceCard, {}, field});
            appearanceCardPlaced = true;
        } else {
            plan.entries.push_back({FormEntry::Type::FieldCard, {}, field});
        }
    }
    return plan;
}

Baseline ComputeBaseline(const SettingsSnapshot& snapshot) {
    Baseline baseline;
    for (const auto& field : FieldsOf(snapshot)) {
        const std::string id = field->Id();
        if (!baseline.emplace(id, field->State()).second)
            throw ArgumentError("The settings backend sent the field " + id + " more than once.");
    }
    return baseline;
}

int CountUnsavedChanges(const SettingsSnapshot* snapshot, const Baseline& baseline) noexcept {
    if (!snapshot)
        return 0;
    int count = 0;
    for (const auto& field : FieldsOf(*snapshot)) {
        try {
            const auto saved = baseline.find(field->Id());
            if (saved == baseline.end() || saved->second != field->State())
                ++count;
        } catch (...) {
            ++count;
        }
    }
    return count;
}

} // namespace wexen::settings
