#pragma once
// The settings backend's side of the frame exchange: the unsolicited first
// snapshot, then one response frame for each request frame, in order.

#include "devhost/settings_host/host_document.h"

#include <string>

namespace wexen::devhost {

// Answers one request body; never throws.
std::string AnswerRequest(HostDocument& document, const std::string& body);

// Serves until the input ends (exit status 0) or the stream breaks (1).
int ServeDocument(HostDocument& document, int input, int output);

} // namespace wexen::devhost
