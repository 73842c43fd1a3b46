#pragma once
// The editor of a "color" field: a button showing a swatch and the colour text
// that opens a flyout with a colour picker and "Use color", "Use default" and
// "Cancel". Colours are written as "#" and six upper-case hex digits; the empty
// text stands for the theme's default colour.

#include <QColor>
#include <QColorDialog>
#include <QLabel>
#include <QPushButton>

#include <memory>
#include <string_view>

#include "settings/backend/records.h"
#include "settings/ui/editors/editor_host.h"
#include "settings/ui/editors/flyout.h"

namespace wexen::settings {

// The opaque colour of "#" and six hex digits in either case; anything else
// throws InvalidDataError "Invalid RGB color: <text>.".
QColor ParseColor(std::string_view text);

class ColorSwatch;

class ColorInput : public QPushButton {
public:
    // Throws what ParseColor throws when the stored input is neither empty nor
    // a colour text. `label` is the field's display label.
    ColorInput(EditorHost& host, std::shared_ptr<SettingsField> field, const QString& label,
               QWidget* parent = nullptr);

    QString ShownText() const { return text_->text(); }
    QColor SwatchColor() const; // transparent for the theme's default
    Flyout* ColorFlyout() const { return flyout_; }
    QColorDialog* Picker() const { return picker_; }

    // What a click does: sets the picker to the input's colour (white for the
    // default) and opens the flyout.
    void OpenFlyout();

private:
    void Refresh();
    void Apply();
    void UseDefault();

    EditorHost& host_;
    std::shared_ptr<SettingsField> field_;
    ColorSwatch* swatch_ = nullptr;
    QLabel* text_ = nullptr;
    Flyout* flyout_ = nullptr;
    QColorDialog* picker_ = nullptr;
};

// The window's colour editor factory; the caller gives the root button its
// automation id and accessible name.
QWidget* CreateColorInput(EditorHost& host, std::shared_ptr<SettingsField> field, const QString& label);

} // namespace wexen::settings
