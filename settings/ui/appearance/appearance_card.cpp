#include "settings/ui/appearance/appearance_card.h"

#include "settings/backend/errors.h"
#include "settings/ui/appearance/font_selection_control.h"
#include "settings/ui/appearance/theme_preview_control.h"

namespace wexen::settings {

AppearanceCard::AppearanceCard(const std::shared_ptr<SettingsSnapshot>& snapshot,
                               const std::shared_ptr<SettingsField>& themeField, const AppearanceHost& host) {
    if (!snapshot->ThemePreviews)
        throw InvalidDataError("The settings backend omitted its theme previews.");
    auto select = [update = host.UpdateField, themeField](const std::string& id) { update(*themeField, id); };
    theme_ = std::make_unique<ThemePreviewControl>(
        themeField, *snapshot->ThemePreviews, std::move(select), host.ApplyStyle,
        [host](std::exception_ptr error) { host.ReportHandlerError(error); });
    fonts_ = std::make_unique<FontSelectionControl>(snapshot, host, *theme_);
}

AppearanceCard::~AppearanceCard() {
    fonts_->Dispose();
    fonts_.reset();
    theme_.reset();
}

QWidget* AppearanceCard::View() { return fonts_->View(); }
QWidget* AppearanceCard::PreviewGrid() { return fonts_->PreviewGrid(); }
void AppearanceCard::Activate() { fonts_->Activate(); }
void AppearanceCard::Deactivate() { fonts_->Deactivate(); }
void AppearanceCard::Refresh() { fonts_->Refresh(); }

void AppearanceCard::RefreshThemePreview(const NullableText& foreground, const NullableText& background) {
    theme_->Foreground = foreground.value_or("");
    theme_->Background = background.value_or("");
    theme_->Refresh();
}

AppearanceFactory MakeAppearanceFactory(AppearanceHost host) {
    return [host = std::move(host)](const std::shared_ptr<SettingsSnapshot>& snapshot,
                                    const std::shared_ptr<SettingsField>& themeField) {
        return std::make_unique<AppearanceCard>(snapshot, themeField, host);
    };
}

} // namespace wexen::settings
