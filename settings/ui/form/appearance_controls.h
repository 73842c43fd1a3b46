#pragma once
// The controls inside the appearance card: the font selection with its live
// preview and the theme chooser. The form makes them once per snapshot,
// through a factory of the window, and keeps them across renders.

#include "settings/backend/records.h"

#include <functional>
#include <memory>

class QWidget;

namespace wexen::settings {

class AppearanceControls {
public:
    virtual ~AppearanceControls() = default;
    // The content of the appearance card; the card takes ownership.
    virtual QWidget* View() = 0;
    // The live preview for the preview row, or null when there is none; the
    // form parents it.
    virtual QWidget* PreviewGrid() = 0;
    // The preview row is shown or hidden: preview work starts or stops.
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    // An appearance field's draft changed.
    virtual void Refresh() = 0;
    // The theme preview shows these colours (the foreground and background inputs).
    virtual void RefreshThemePreview(const NullableText& foreground, const NullableText& background) = 0;
};

// Makes the appearance controls for a snapshot and its "terminal.theme" field.
using AppearanceFactory = std::function<std::unique_ptr<AppearanceControls>(
    const std::shared_ptr<SettingsSnapshot>& snapshot, const std::shared_ptr<SettingsField>& themeField)>;

} // namespace wexen::settings
