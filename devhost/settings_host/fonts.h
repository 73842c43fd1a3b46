#pragma once
// Installed monospace fonts, found through Qt and fontconfig.

#include "devhost/settings_host/document_model.h"

#include <string>
#include <vector>

namespace wexen::devhost {

// The family the terminal ships with; the catalog always lists it first.
inline constexpr const char* kBundledFamily = "JetBrains Mono";
inline constexpr const char* kBundledLabel = "Bundled (JetBrains Mono)";

// Starts the Qt GUI runtime on first use (offscreen unless a platform is set);
// Qt's own messages then become diagnostic lines.
void EnsureGuiRuntime();

// Ends the runtime if it was started; Qt must be gone before static
// destruction begins.
void ShutdownGuiRuntime();

// The bundled family first, then every installed fixed-pitch family with its
// upright weights, sorted by name.
std::vector<FontFamily> FontCatalog();

// The installed fixed-pitch family matching the name (letter case ignored),
// or empty text.
std::string InstalledMonospaceFamily(const std::string& family);

// Upright weights of an installed family, ascending.
std::vector<int> FamilyWeights(const std::string& family);

} // namespace wexen::devhost
