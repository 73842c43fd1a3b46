#pragma once
// The loop that copies the backend's standard-error lines into the diagnostic
// log. It runs on a thread of its own so that a chatty backend never costs the
// UI thread anything, is never awaited, and touches nothing of the client but
// the lifetime token.

#include "settings/backend/cancellation.h"
#include "settings/backend/errors.h"

#include <functional>

namespace wexen::settings {

using DiagnosticWriter = std::function<void(const Exception&)>;

// Takes ownership of `fd` (the read end of the child's standard error). Each
// line goes to `write` as IoError "Settings backend: " + line. End of stream
// ends the loop; so does `lifetime`'s cancellation, quietly; a read failure
// ends it and is written unless `lifetime` is cancelled.
void StartErrorDrain(int fd, CancellationToken lifetime, DiagnosticWriter write);

} // namespace wexen::settings
