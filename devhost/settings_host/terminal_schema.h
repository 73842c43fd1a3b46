#pragma once
// The terminal configuration as the stand-in backend describes it: its seven
// sections, every setting with its editor and limits, and the themes.

#include "devhost/settings_host/document_model.h"
#include "devhost/settings_host/setting_schema.h"

#include <string>
#include <vector>

namespace wexen::devhost {

// Section keys in the order of the settings window's navigation.
const std::vector<std::string>& TerminalSections();
// Every setting, grouped by section in that order.
const std::vector<SettingSchema>& TerminalFields();
const std::vector<ThemeColors>& TerminalThemes();

} // namespace wexen::devhost
