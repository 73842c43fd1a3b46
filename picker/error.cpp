#include "picker/error.h"

#include <cstring>

namespace wexen::picker {

Error os_error(int error_number) {
    return Error(std::string(std::strerror(error_number)) + " (os error " + std::to_string(error_number) + ")");
}

Error end_of_stream_error() { return Error("unexpected end of stream"); }

} // namespace wexen::picker
