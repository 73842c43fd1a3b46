#include "picker/reader.h"

namespace wexen::picker {

void run_reader(SocketHandle connection, Sender<HostEvent> events) {
    for (;;) {
        auto status = read_status_message(connection.fd());
        if (!status) {
            // A failed send means the main thread has gone; nothing to do.
            events.send(ReaderFailure{status.error().chain_text()});
            return;
        }
        if (!events.send(std::move(*status)))
            return;
    }
}

} // namespace wexen::picker
