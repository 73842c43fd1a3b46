#pragma once
// The appearance controls of the settings form: the theme chooser and the
// font selection with its live preview, made once per snapshot by the
// factory that the window hands to the form.

#include "settings/ui/appearance/appearance_host.h"
#include "settings/ui/form/appearance_controls.h"

#include <memory>

namespace wexen::settings {

class FontSelectionControl;
class ThemePreviewControl;

class AppearanceCard : public AppearanceControls {
public:
    // Throws what the theme chooser and the font selection throw when the
    // snapshot cannot make them (ThemePreviews must be present).
    AppearanceCard(const std::shared_ptr<SettingsSnapshot>& snapshot, const std::shared_ptr<SettingsField>& themeField,
                   const AppearanceHost& host);
    // Disposes the font selection first: nothing of it runs afterwards.
    ~AppearanceCard() override;

    QWidget* View() override;
    QWidget* PreviewGrid() override;
    void Activate() override;
    void Deactivate() override;
    void Refresh() override;
    void RefreshThemePreview(const NullableText& foreground, const NullableText& background) override;

    ThemePreviewControl& Theme() const { return *theme_; }
    FontSelectionControl& Fonts() const { return *fonts_; }

private:
    std::unique_ptr<ThemePreviewControl> theme_;
    std::unique_ptr<FontSelectionControl> fonts_;
};

// The form's factory of appearance controls over the window's functions.
AppearanceFactory MakeAppearanceFactory(AppearanceHost host);

} // namespace wexen::settings
