// SettingsWindow: adopting a snapshot as the draft, the write path of every
// editor, and the unsaved-change count.
//
// On the favorites page the favorites editor keeps the draft (the snapshot's
// favorites) and its baseline, and counts as one change when they differ.
#include "settings/ui/window/settings_window.h"

#include "settings/backend/errors.h"
#include "settings/ui/controls/notice_bar.h"
#include "settings/ui/favorites/picker_favorites_editor.h"
#include "settings/ui/form/settings_form.h"

namespace wexen::settings {

std::shared_ptr<SettingsSnapshot> SettingsWindow::ActiveSnapshot() const {
    return favorites_ ? favorites_->Snapshot() : loadedSnapshot_;
}

PickerFavoritesEditor& SettingsWindow::Favorites() const {
    if (!favorites_)
        throw InvalidOperationError("This window does not edit favorites.");
    return *favorites_;
}

void SettingsWindow::LoadSnapshot(std::shared_ptr<SettingsSnapshot> snapshot, const std::function<void()>& adopted) {
    if (favorites_) {
        favorites_->Load(std::move(snapshot));
        return;
    }
    // All or nothing: a snapshot that fails leaves the previous draft.
    form_->Adopt(std::move(snapshot));
    // A favorites path given on the command line is never replaced; an empty one counts as none.
    if (IsMissingPath(pickerPath_) && loadedSnapshot_->PickerPath)
        pickerPath_ = loadedSnapshot_->PickerPath;
    noticeBar_->SetOpen(false);
    if (adopted)
        adopted();
    RenderFields();
    RefreshStatus();
}

void SettingsWindow::AdoptSavedBaseline(const SettingsSnapshot& saved) {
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
    if (favorites_)
        return favorites_->Dirty() ? 1 : 0;
    return MainDirtyCount();
}

} // namespace wexen::settings
