#pragma once
// SIGTERM, SIGINT and SIGHUP ask the window to close, as its close button
// does (a session that ends, or Ctrl+C in the terminal that started it): the
// usual closing rules apply, so unsaved changes are asked about, not lost.

class QWidget;

namespace wexen::settings {

void CloseOnTerminationSignals(QWidget& window);

} // namespace wexen::settings
