#pragma once
// The theme chooser of the appearance card: a drop-down whose rows picture
// each theme (its 16 ANSI colours and its name in its own colours), checked
// against the theme field's choices, a validation line for a draft theme
// without a preview, and a note when custom colours of the draft override
// the theme.

#include "settings/backend/records.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QLabel;

namespace wexen::settings {

class ThemePreviewControl : public QObject {
public:
    using SelectHandler = std::function<void(const std::string& themeId)>;
    using StyleSetter = std::function<void(QWidget& widget, std::string_view key)>;
    using ErrorReporter = std::function<void(std::exception_ptr error)>;

    // Throws InvalidDataError for choices and previews that do not agree
    // (in the order of the checks: choices missing, previews inconsistent,
    // a preview's metadata, its colours). The current theme is selected
    // without calling `select`; a draft theme without a preview selects
    // nothing, shows "No preview exists for theme <id>." as the validation
    // line and goes to `reportError` once, from the event loop.
    ThemePreviewControl(std::shared_ptr<SettingsField> themeField, const std::vector<ThemePreview>& previews,
                        SelectHandler select, StyleSetter applyStyle = {}, ErrorReporter reportError = {});
    ~ThemePreviewControl() override;

    // The root (ThemeBox, then the overrides note). Owned by this control
    // until a parent takes it.
    QWidget* View() const { return view_; }
    QComboBox* ThemeBox() const { return themeBox_; }
    QLabel* ValidationLine() const { return validationLine_; }
    QLabel* OverridesNote() const { return overridesNote_; }

    // The draft's custom colours, set by the window, then Refresh.
    std::string Foreground;
    std::string Background;
    void Refresh();

    // The picture of one theme; throws what ParseColor throws.
    static QWidget* Thumbnail(const ThemePreview& preview);

private:
    void OnSelectionChanged(int index);

    std::vector<ThemePreview> previews_;
    SelectHandler select_;
    // Whatever the select handler throws goes here, never into Qt.
    ErrorReporter reportError_;
    QPointer<QWidget> view_;
    QComboBox* themeBox_ = nullptr;
    QLabel* validationLine_ = nullptr;
    QLabel* overridesNote_ = nullptr;
};

} // namespace wexen::settings
