#pragma once
// The card of one settings field: its label and help beside (or above) the
// editor that the field's type word selects. Building a card never writes the
// draft; the editors write it later through the host's UpdateField.

#include "settings/backend/records.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QAbstractButton;
class QWidget;

namespace wexen::settings {

// What the card needs from the window that shows it. The composite editors are
// the window's factories; each returns the editor's root widget, to which the
// card gives its automation id, accessible name and help.
struct CardHost {
    using FieldEditor = std::function<QWidget*(std::shared_ptr<SettingsField> field, const QString& label)>;
    // The list editor of an "arguments" field, once the card has checked it.
    struct ListEditorRequest {
        std::shared_ptr<SettingsField> field; // its Items are replaced by the edits
        QString id;                           // the automation id stem: the field id
        QString itemLabel;                    // "Tag" or "Argument"
        TextArray items;
        std::int32_t maximumItems;
        bool exitCodes; // false: an ordinary list
    };
    // Builds the list editor whose changes, outside a form rebuild, replace the
    // field's items and pass its unchanged input to UpdateField.
    using ListEditor = std::function<QWidget*(const ListEditorRequest& request)>;
    // The one write path of the draft; does nothing while the form is rebuilt.
    std::function<void(SettingsField& field, NullableText input)> UpdateField;
    // The display label of a settings key.
    std::function<std::string(const std::string& key)> Label;
    // Gives a widget the application style stored under `key`.
    std::function<void(QWidget& widget, std::string_view key)> ApplyStyle;
    // A toggle switch showing `onContent` or `offContent`; when missing, a
    // checkable button stands in.
    std::function<QAbstractButton*(const QString& onContent, const QString& offContent)> CreateToggle;

    FieldEditor CreateNumericInput;   // "integer", "float"
    FieldEditor CreateColorInput;     // "color"
    ListEditor CreateArrayItemsEditor; // "arguments"
    FieldEditor CreatePlatformsInput; // "platforms"
    FieldEditor CreateWaitInput;      // "wait-condition"
};

// The card of `field`, ready to be put in a panel. Throws InvalidDataError
// naming the field when its data cannot make a card ("Missing choices for ",
// "Missing array items for ", "Missing item limit for ", "Unsupported
// settings control: "), and whatever the composite editor factories throw;
// InvalidOperationError when the window has no factory for a type word.
// A card built inside `parent` is polished once, under the style it keeps.
QWidget* CreateCard(const std::shared_ptr<SettingsField>& field, const CardHost& host, QWidget* parent = nullptr);

// The automation id of a field's editor root: the field id, with ".Editor"
// for the editors made of several controls.
std::string EditorAutomationId(const SettingsField& field);

} // namespace wexen::settings
