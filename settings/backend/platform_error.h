#pragma once
// The platform's own text for an errno value, as a sentence ("Broken pipe.").

#include <cstring>
#include <string>

namespace wexen::settings {

inline std::string PlatformErrorText(int error) { return std::string(std::strerror(error)) + "."; }

} // namespace wexen::settings
