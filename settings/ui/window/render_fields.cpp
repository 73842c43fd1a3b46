// SettingsWindow: which fields the page shows (the current section, or the
// fields that match the search, or the favorites page) and the appearance
// preview row.
#include "settings/ui/window/settings_window.h"

#include "settings/ui/controls/content_host.h"
#include "settings/ui/favorites/picker_favorites_editor.h"
#include "settings/ui/form/settings_form.h"

#include <QLabel>
#include <QLineEdit>

namespace wexen::settings {

void SettingsWindow::ClearFieldsPanel() { form_->ClearFields(); }

void SettingsWindow::RenderFields() {
    if (closed_)
        return;
    if (favorites_) {
        pageDescription_->setText("Edit details, launch settings, and availability. Changes apply "
                                  "the next time the picker opens.");
        favorites_->Render(searchBox_->text().trimmed());
        contentHost_->SetContent(favorites_->View());
        RefreshStatus();
        return;
    }
    if (!loadedSnapshot_)
        return;
    contentHost_->SetContent(contentGrid_);
    form_->Render(currentSection_, searchBox_->text());
}

void SettingsWindow::PresentPreview(bool show) { form_->PresentPreview(show); }

} // namespace wexen::settings
