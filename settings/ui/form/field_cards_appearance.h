#pragma once
// Appearance controls made of the ordinary cards of the font and theme
// fields, for as long as the font selection and theme chooser are not there:
// every appearance field can be edited, and there is no live preview.

#include "settings/ui/form/appearance_controls.h"
#include "settings/ui/form/field_card.h"

namespace wexen::settings {

class FieldCardsAppearance : public AppearanceControls {
public:
    // Builds the cards of the snapshot's font fields and theme field, in
    // snapshot order. Throws what CreateCard throws.
    FieldCardsAppearance(const SettingsSnapshot& snapshot, const CardHost& host);
    ~FieldCardsAppearance() override;

    QWidget* View() override;
    QWidget* PreviewGrid() override { return nullptr; }
    void Activate() override {}
    void Deactivate() override {}
    void Refresh() override {}
    void RefreshThemePreview(const NullableText&, const NullableText&) override {}

private:
    QWidget* view_;
    bool viewTaken_ = false;
};

} // namespace wexen::settings
