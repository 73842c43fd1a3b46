#pragma once
// Texts from the backend, the document or the user are never read as markup.

#include <QString>

namespace wexen::settings {

// A tooltip text that Qt shows literally, even when it looks like markup.
QString PlainToolTip(const QString& text);

} // namespace wexen::settings
