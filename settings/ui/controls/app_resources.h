#pragma once
// The application resources: compiled-in looks (palette, font, a painted
// background) found by the style key a widget carries in its "wexenStyle"
// property.

#include <string>
#include <string_view>

class QWidget;

namespace wexen::settings {

// A style of the application resources, found by its key.
struct AppStyle {
    std::string key;
};

// Marks the resources loaded; the looks need nothing installed application-wide.
void InitializeResources();
bool ResourcesLoaded();

// The style under `key`; a key the resources lack is a fault of the
// application resources (InvalidOperationError).
AppStyle FindStyle(std::string_view key);

// Gives `widget` the look of `style`.
void ApplyStyle(QWidget& widget, const AppStyle& style);

// The property that carries the key, for tests and style rules.
inline constexpr const char* kStyleProperty = "wexenStyle";

} // namespace wexen::settings
