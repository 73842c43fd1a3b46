#include "picker/reader.h"

#include <exception>

namespace wexen::picker {

void run_reader(SocketHandle connection, Sender<HostEvent> events) {
    for (;;) {
        Result<StatusMessage> status = fail("picker reader stopped");
        try {
            status = read_status_message(connection.fd());
        } catch (const std::exception& error) {
            // Nothing may escape a thread; this ends the reader like a read failure.
            status = fail("picker reader failed", Error(error.what()));
        }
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
