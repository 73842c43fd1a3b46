#pragma once
// The editor of an "integer" or "float" field: a text box holding the number as
// typed, a stepped slider when the field's range asks for one, a line with the
// allowed range and a validation line. Every change of the text goes to the
// draft, valid or not; the validation line says what is expected.

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QWidget>

#include <memory>

#include "settings/backend/records.h"
#include "settings/ui/editors/editor_host.h"
#include "settings/ui/editors/number_slider.h"

namespace wexen::settings {

class NumericInput : public QWidget {
public:
    // Throws InvalidDataError "Missing numeric limits for <id>." without a
    // range and "Invalid numeric limits for <id>." for unusable limits.
    // `label` is the field's display label (the accessible name of the box).
    NumericInput(EditorHost& host, std::shared_ptr<SettingsField> field, const QString& label,
                 QWidget* parent = nullptr);

    QLineEdit* TextBox() const { return textBox_; }
    NumberSlider* Slider() const { return slider_; } // null when the range has no slider
    QLabel* RangeLine() const { return rangeLine_; }
    QLabel* ValidationLine() const { return validationLine_; }

private:
    void Validate();
    void OnTextChanged();
    void OnSliderChanged(int position);

    EditorHost& host_;
    std::shared_ptr<SettingsField> field_;
    const NumericRange range_;
    const bool integer_;
    bool syncing_ = false; // set only while Validate itself moves the slider
    QLineEdit* textBox_ = nullptr;
    NumberSlider* slider_ = nullptr;
    QLabel* rangeLine_ = nullptr;
    QLabel* validationLine_ = nullptr;
};

// The window's numeric editor factory: the editor's root widget; the caller
// gives it its automation id, accessible name and help.
QWidget* CreateNumericInput(EditorHost& host, std::shared_ptr<SettingsField> field, const QString& label);

} // namespace wexen::settings
