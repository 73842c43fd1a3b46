#pragma once
// The picker favorites file as the stand-in backend describes it: the nine
// fields of a favorite and the rules the pane picker applies when it reads
// the file, so that a saved file is one the picker accepts.

#include "devhost/settings_host/document_model.h"
#include "devhost/settings_host/setting_schema.h"

#include <vector>

namespace wexen::devhost {

inline constexpr int kMaximumFavorites = 256;

// name, description, program, args, working_directory, tags, platforms,
// exit_behavior, wait_for_key_on: the file's key order.
const std::vector<SettingSchema>& FavoriteFields();

// One favorite's submitted fields, by key, in FavoriteFields order.
using FavoriteInputs = std::vector<SubmittedField>;

// Throws HostError with the picker's own message for the first favorite that
// it would refuse.
void CheckFavorites(const std::vector<FavoriteInputs>& favorites);

} // namespace wexen::devhost
