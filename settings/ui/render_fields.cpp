// SettingsWindow: which fields the page shows (the current section, or the
// fields that match the search) and the appearance preview row.
#include "settings/ui/settings_window.h"

#include "settings/ui/controls/content_host.h"
#include "settings/ui/controls/elided_label.h"
#include "settings/ui/form/settings_form.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace wexen::settings {

namespace {

// The fields the page shows, in snapshot order.
std::vector<std::shared_ptr<SettingsField>> Fields(const SettingsSnapshot& snapshot, bool pickerPage) {
    std::vector<std::shared_ptr<SettingsField>> all;
    if (snapshot.Fields)
        for (const auto& field : *snapshot.Fields)
            if (field)
                all.push_back(field);
    if (pickerPage && snapshot.Favorites)
        for (const auto& favorite : *snapshot.Favorites)
            if (favorite && favorite->Fields)
                for (const auto& field : *favorite->Fields)
                    if (field)
                        all.push_back(field);
    return all;
}

bool Matches(const SettingsField& field, const QString& query) {
    return MatchesQuery(field, query.toStdString(), [](const std::string& key) { return SettingsWindow::Label(key); });
}

} // namespace

void SettingsWindow::ClearFieldsPanel() { form_->ClearFields(); }

void SettingsWindow::RenderFields() {
    if (closed_ || !loadedSnapshot_)
        return;
    contentHost_->SetContent(contentGrid_);
    if (!pickerPage_) {
        form_->Render(currentSection_, searchBox_->text());
        return;
    }
    suppressChanges_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{suppressChanges_};

    // Until the favorites editor owns this page: every field of the document
    // and of its favorites, filtered by the search.
    const QString query = searchBox_->text().trimmed();
    std::vector<std::shared_ptr<SettingsField>> visible;
    for (const auto& field : Fields(*loadedSnapshot_, pickerPage_))
        if (query.isEmpty() || Matches(*field, query))
            visible.push_back(field);
    pageDescription_->setText("Edit details, launch settings, and availability. Changes apply "
                              "the next time the picker opens.");
    ClearFieldsPanel();
    PresentPreview(false);
    for (const auto& field : visible)
        fieldsPanel_->layout()->addWidget(CreateCard(field));
    if (visible.empty()) {
        auto* none = new QLabel("No settings match your search.", fieldsPanel_);
        none->setObjectName("NoMatches");
        none->setContentsMargins(0, 24, 0, 0);
        fieldsPanel_->layout()->addWidget(none);
    }
}

void SettingsWindow::PresentPreview(bool show) { form_->PresentPreview(show); }

} // namespace wexen::settings
