#pragma once
// The editors of fields whose value is more than one text: "arguments" lists,
// "platforms" check boxes and the "wait-condition" selector with its exit-code
// list. Each returns its root widget; the caller gives it the automation id
// (the field id and ".Editor"), the accessible name and the help.

#include <QWidget>

#include <functional>
#include <memory>

#include "settings/backend/records.h"
#include "settings/ui/editors/editor_host.h"

namespace wexen::settings {

// The list callback that "arguments" and exit-code lists share: outside a form
// rebuild it replaces the field's items and passes the unchanged input on, so
// that the window refreshes its unsaved-change status.
std::function<void(TextArray)> ItemsWriter(EditorHost& host, std::shared_ptr<SettingsField> field);

// An ArrayItemsEditor over the field's items ("Tag" rows for the key "tags",
// else "Argument" rows). Throws InvalidDataError "Missing array items for
// <id>." without items and "Missing item limit for <id>." without a limit.
QWidget* CreateArgumentsInput(EditorHost& host, std::shared_ptr<SettingsField> field);

// Check boxes for Windows, Linux and macOS over the selection in the field's
// Kind.Choices, and a notice naming any other platform found there. Throws
// InvalidDataError "Missing platform selection metadata." without choices.
QWidget* CreatePlatformsInput(EditorHost& host, std::shared_ptr<SettingsField> field);

// When the pane waits for a key after its program exits: a selector and, for
// "Specific exit codes", a list of codes. Throws InvalidDataError "Missing exit
// code limit." without the field's item limit.
QWidget* CreateWaitInput(EditorHost& host, std::shared_ptr<SettingsField> field);

} // namespace wexen::settings
