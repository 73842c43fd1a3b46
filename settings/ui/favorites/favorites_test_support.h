#pragma once
// Shared pieces of the favorites page tests: the offscreen application,
// picker snapshots made in code, and a page hosted the way the window hosts
// it (the real field cards, writes through an UpdateField that calls
// FieldChanged for favorite fields).

#include "settings/backend/records.h"
#include "settings/ui/editors/array_items_editor.h"
#include "settings/ui/editors/editor_host.h"
#include "settings/ui/editors/editor_test_support.h"
#include "settings/ui/editors/list_inputs.h"
#include "settings/ui/editors/numeric_input.h"
#include "settings/ui/favorites/picker_favorites_editor.h"
#include "settings/ui/form/field_card.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace wexen::settings::testing {

inline QApplication& FavoritesApp() { return Application(); }

// One favorite field as the backend describes it.
inline std::shared_ptr<SettingsField> MakeFavoriteField(std::string key, std::string type, NullableText input,
                                                    std::optional<TextArray> items = std::nullopt,
                                                    std::optional<std::int32_t> maximumItems = std::nullopt,
                                                    std::optional<TextArray> choices = std::nullopt) {
    return std::make_shared<SettingsField>(std::string("favorite"), std::move(key),
                                           std::make_shared<SettingsKind>(std::move(type), std::move(choices)),
                                           std::string("Help."), std::move(input), std::move(items), maximumItems,
                                           std::nullopt);
}

struct FavoriteValues {
    NullableText name;
    std::string description;
    std::string program = "make";
    TextArray args = {};
    TextArray tags = {};
};

// The nine fields of a favorite in the file's key order.
inline SettingsFieldList FavoriteFields(const FavoriteValues& values) {
    return {
        MakeFavoriteField("name", "text", values.name),
        MakeFavoriteField("description", "text", values.description),
        MakeFavoriteField("program", "text", values.program),
        MakeFavoriteField("args", "arguments", std::string(), values.args, 256),
        MakeFavoriteField("working_directory", "text", std::string("inherit")),
        MakeFavoriteField("tags", "arguments", std::string(), values.tags, 32),
        MakeFavoriteField("platforms", "platforms", std::string("[]"), std::nullopt, std::nullopt, TextArray{}),
        MakeFavoriteField("exit_behavior", "choice", std::string("close"), std::nullopt, std::nullopt,
                      Texts({"close", "wait-for-key"})),
        MakeFavoriteField("wait_for_key_on", "wait-condition", std::string(), std::nullopt, 256),
    };
}

inline std::shared_ptr<SettingsFavorite> Favorite(std::int64_t id, const FavoriteValues& values) {
    return std::make_shared<SettingsFavorite>(id, FavoriteFields(values));
}

// A picker snapshot of `favorites` with the template and the maximum.
inline std::shared_ptr<SettingsSnapshot> PickerSnapshot(SettingsFavoriteList favorites,
                                                        std::optional<std::int32_t> maximum = 256,
                                                        std::string path = "/home/user/.config/wexen/picker.wexen.toml",
                                                        std::string document = "picker") {
    FavoriteValues blank;
    blank.name = std::string();
    blank.program = "";
    return std::make_shared<SettingsSnapshot>(6, path, TextArray{std::string("favorite")}, SettingsFieldList{},
                                              document, path, std::move(favorites), FavoriteFields(blank), maximum,
                                              std::nullopt);
}

inline std::shared_ptr<SettingsSnapshot> ThreeFavorites(std::optional<std::int32_t> maximum = 256) {
    return PickerSnapshot({Favorite(1, {"Build", "Configure and build", "make", Texts({"-j", "8"}), Texts({"compile"})}),
                           Favorite(2, {"System monitor", "", "top", {}, Texts({"Admin"})}),
                           Favorite(3, {"Python", "An interpreter", "python3", Texts({"-q"}), {}})},
                          maximum);
}

// The window around the page: its navigation list, heading, pane slots and
// the field cards with their editors.
class PageHost : public RecordingHost {
public:
    PageHost() {
        FavoritesApp();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        navigationView = new QWidget(window.get());
        auto* pane = new QVBoxLayout(navigationView);
        items = new QListWidget(navigationView);
        pane->addWidget(items);
        heading = new QLabel(window.get());
        heading->setTextFormat(Qt::PlainText); // as the window's heading
        layout->addWidget(navigationView);
        layout->addWidget(heading);

        cards.UpdateField = [this](SettingsField& field, NullableText input) { UpdateField(field, std::move(input)); };
        cards.Label = [](const std::string& key) { return key; };
        cards.ApplyStyle = [](QWidget&, std::string_view) {};
        cards.CreateNumericInput = [this](std::shared_ptr<SettingsField> field, const QString& label) {
            return CreateNumericInput(*this, std::move(field), label);
        };
        cards.CreateArrayItemsEditor = [this](const CardHost::ListEditorRequest& request) -> QWidget* {
            return new ArrayItemsEditor(request.id, request.itemLabel, request.items, request.maximumItems,
                                        request.exitCodes, ItemsWriter(*this, request.field));
        };
        cards.CreatePlatformsInput = [this](std::shared_ptr<SettingsField> field, const QString&) {
            return CreatePlatformsInput(*this, std::move(field));
        };
        cards.CreateWaitInput = [this](std::shared_ptr<SettingsField> field, const QString&) {
            return CreateWaitInput(*this, std::move(field));
        };

        PickerFavoritesEditor::Host host;
        host.FieldEditor = [this](const std::shared_ptr<SettingsField>& field) { return CreateCard(field, cards); };
        host.StatusChanged = [this] { ++statusChanges; };
        host.ClearSearch = [this] { ++searchClears; };
        host.SwitchFile = [this](std::string path) { switchedTo.push_back(std::move(path)); };
        host.RunHandler = [this](const std::function<void()>& handler) {
            try {
                handler();
            } catch (const std::exception& error) {
                errors.emplace_back(error.what());
            }
        };
        PickerFavoritesEditor::Navigation navigation;
        navigation.view = navigationView;
        navigation.items = items;
        navigation.SetPaneHeader = [pane, this](QWidget* header) {
            header->setParent(navigationView);
            pane->insertWidget(0, header);
        };
        navigation.SetPaneFooter = [pane, this](QWidget* footer) {
            footer->setParent(navigationView);
            pane->addWidget(footer);
        };
        navigation.IsExpanded = [this] { return expanded; };
        navigation.ClosePane = [this] { ++paneCloses; };
        editor = std::make_unique<PickerFavoritesEditor>(std::move(host), std::move(navigation), heading);
        editor->View()->setParent(window.get());
        layout->addWidget(editor->View());
    }
    ~PageHost() override {
        editor.reset();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window's UpdateField: stores the input, then the page follows.
    void UpdateField(SettingsField& field, NullableText input) override {
        if (suppressed)
            return;
        RecordingHost::UpdateField(field, std::move(input));
        if (field.Section == "favorite")
            editor->FieldChanged();
    }

    template <typename T = QWidget>
    T* Find(const QString& id) const {
        return window->findChild<T*>(id);
    }
    // The selected favorite's text box of `key`.
    QLineEdit* Box(const char* key) const { return Find<QLineEdit>(QString("favorite.") + key); }
    QListWidgetItem* Item(const QString& automationId) const {
        for (int row = 0; row < items->count(); ++row)
            if (items->item(row)->data(PickerFavoritesEditor::kAutomationIdRole).toString() == automationId)
                return items->item(row);
        return nullptr;
    }
    // The automation ids of the list items, in order.
    std::vector<std::string> ItemIds() const {
        std::vector<std::string> ids;
        for (int row = 0; row < items->count(); ++row)
            ids.push_back(items->item(row)->data(PickerFavoritesEditor::kAutomationIdRole).toString().toStdString());
        return ids;
    }
    // The name shown by the list label of `item`.
    QString ItemName(QListWidgetItem* item) const {
        auto* label = items->itemWidget(item);
        auto* name = label ? label->findChild<QLabel*>("FavoriteListName") : nullptr;
        return name ? name->text() : QString();
    }
    QString SelectedId() const {
        const auto selected = items->selectedItems();
        return selected.isEmpty() ? QString()
                                  : selected.front()->data(PickerFavoritesEditor::kAutomationIdRole).toString();
    }
    QString CountText() const { return Find<QLabel>("FavoritesCount")->text(); }
    // Titles of the detail cards on show.
    std::vector<std::string> CardTitles() const {
        std::vector<std::string> titles;
        QLayout* details = Find<QWidget>("FavoriteDetails")->layout();
        for (int i = 0; i < details->count(); ++i) {
            QWidget* card = details->itemAt(i)->widget();
            QWidget* group = card && card->layout() ? card->layout()->itemAt(0)->widget() : nullptr;
            auto* title = group && group->layout() ? qobject_cast<QLabel*>(group->layout()->itemAt(0)->widget()) : nullptr;
            titles.push_back(title ? title->text().toStdString() : std::string("(text)"));
        }
        return titles;
    }
    // The text of the empty page, or "" when cards are shown.
    QString EmptyText() const {
        auto* text = Find<QLabel>("FavoritesEmptyText");
        return text ? text->text() : QString();
    }

    std::unique_ptr<QWidget> window;
    QWidget* navigationView;
    QListWidget* items;
    QLabel* heading;
    CardHost cards;
    std::unique_ptr<PickerFavoritesEditor> editor;
    bool expanded = true;
    int statusChanges = 0;
    int searchClears = 0;
    int paneCloses = 0;
    std::vector<std::string> switchedTo;
};

} // namespace wexen::settings::testing
