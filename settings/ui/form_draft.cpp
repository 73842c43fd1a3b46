// SettingsWindow: adopting a snapshot as the draft, the write path of every
// editor, and the unsaved-change count.
//
// The favorites page keeps its draft in the snapshot's favorites and counts
// one change for any difference in them.
#include "settings/ui/settings_window.h"

#include "settings/backend/backend_json.h"
#include "settings/backend/errors.h"
#include "settings/ui/controls/notice_bar.h"
#include "settings/ui/form/settings_form.h"

namespace wexen::settings {

namespace {

constexpr const char* kFavoritesKey = "favorites";

std::string FavoritesState(const SettingsSnapshot& snapshot) {
    std::vector<FavoriteInput> inputs;
    if (snapshot.Favorites)
        for (const auto& favorite : *snapshot.Favorites) {
            std::optional<std::vector<FieldInput>> fields;
            if (favorite && favorite->Fields) {
                fields.emplace();
                for (const auto& field : *favorite->Fields)
                    if (field)
                        fields->push_back(field->ToInput());
            }
            inputs.emplace_back(favorite ? favorite->Id : 0, std::move(fields));
        }
    return BackendJsonContext::EncodeFavoriteInputArray(inputs);
}

} // namespace

std::shared_ptr<SettingsSnapshot> SettingsWindow::ActiveSnapshot() const { return loadedSnapshot_; }

std::map<std::string, std::string> SettingsWindow::BaselineOf(const SettingsSnapshot& snapshot) const {
    std::map<std::string, std::string> baseline;
    if (pickerPage_) {
        baseline[kFavoritesKey] = FavoritesState(snapshot);
        return baseline;
    }
    return ComputeBaseline(snapshot);
}

void SettingsWindow::LoadSnapshot(std::shared_ptr<SettingsSnapshot> snapshot) {
    if (pickerPage_) {
        // The baseline is computed first, so a snapshot that fails changes nothing.
        auto baseline = BaselineOf(*snapshot);
        suppressChanges_ = true;
        loadedSnapshot_ = std::move(snapshot);
        baseline_ = std::move(baseline);
        suppressChanges_ = false;
    } else {
        // All or nothing: a snapshot that fails leaves the previous draft.
        form_->Adopt(std::move(snapshot));
    }
    // A favorites path given on the command line is never replaced; an empty one counts as none.
    if (IsMissingPath(pickerPath_) && loadedSnapshot_->PickerPath)
        pickerPath_ = loadedSnapshot_->PickerPath;
    noticeBar_->SetOpen(false);
    RenderFields();
    RefreshStatus();
}

void SettingsWindow::AdoptSavedBaseline(const SettingsSnapshot& saved) {
    if (pickerPage_) {
        baseline_[kFavoritesKey] = FavoritesState(saved);
        return;
    }
    if (saved.Fields)
        for (const auto& field : *saved.Fields)
            if (field)
                baseline_[field->Id()] = field->State();
}

void SettingsWindow::UpdateField(const std::shared_ptr<SettingsField>& field, const std::string& value) {
    form_->UpdateField(*field, value);
}

int SettingsWindow::MainDirtyCount() const { return form_->DirtyCount(); }

int SettingsWindow::DirtyCount() const {
    if (!pickerPage_)
        return MainDirtyCount();
    if (!loadedSnapshot_)
        return 0;
    const auto entry = baseline_.find(kFavoritesKey);
    try {
        return entry == baseline_.end() || entry->second != FavoritesState(*loadedSnapshot_) ? 1 : 0;
    } catch (const Exception&) {
        return 1;
    }
}

} // namespace wexen::settings
