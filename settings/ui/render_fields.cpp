// SettingsWindow: which fields the page shows (the current section, or the
// fields that match the search) and the appearance preview row.
#include "settings/ui/settings_window.h"

#include "settings/ui/controls/content_host.h"
#include "settings/ui/controls/elided_label.h"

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
    const QString text = QString::fromStdString(field.Id()) + " " +
                         QString::fromStdString(field.Key ? SettingsWindow::Label(*field.Key) : "") +
                         " " + QString::fromStdString(field.Help.value_or(""));
    return text.contains(query, Qt::CaseInsensitive);
}

} // namespace

void SettingsWindow::ClearFieldsPanel() {
    QLayout* layout = fieldsPanel_->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

void SettingsWindow::RenderFields() {
    if (closed_ || !loadedSnapshot_)
        return;
    contentHost_->SetContent(contentGrid_);
    suppressChanges_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{suppressChanges_};

    const QString query = searchBox_->text().trimmed();
    std::vector<std::shared_ptr<SettingsField>> visible;
    for (const auto& field : Fields(*loadedSnapshot_, pickerPage_)) {
        const bool shown = query.isEmpty() ? pickerPage_ || field->Section == currentSection_
                                           : Matches(*field, query);
        if (shown)
            visible.push_back(field);
    }
    if (pickerPage_) {
        pageDescription_->setText("Edit details, launch settings, and availability. Changes apply "
                                  "the next time the picker opens.");
    } else if (!query.isEmpty()) {
        heading_->setText("Search results");
        pageDescription_->setText(QString::number(visible.size()) + " matching settings");
    } else {
        heading_->setText(QString::fromStdString(Label(currentSection_)));
        pageDescription_->setText(QString::fromStdString(SectionDescription(currentSection_)));
    }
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

void SettingsWindow::PresentPreview(bool show) {
    previewBorder_->setVisible(show);
    contentGridLayout_->setStretch(0, show ? 1 : 0);
    contentGridLayout_->setSpacing(show ? 8 : 0);
}

} // namespace wexen::settings
