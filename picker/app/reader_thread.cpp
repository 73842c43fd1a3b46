#include "picker/app/reader_thread.h"

#include "picker/reader.h"

#include <cerrno>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace wexen::picker {

std::string platform_thread_name(std::string_view name) {
    constexpr std::size_t kMaxBytes = 15;
    return std::string(name.substr(0, kMaxBytes));
}

Result<> start_reader_thread(const SocketHandle& connection, Sender<HostEvent> events) {
    auto duplicate = connection.duplicate();
    if (!duplicate)
        return std::unexpected(duplicate.error());
    try {
        std::thread reader([socket = std::move(*duplicate), sender = std::move(events)]() mutable {
            // A name is only a help for debugging; failing to set it changes nothing.
            ::pthread_setname_np(::pthread_self(), platform_thread_name(kReaderThreadName).c_str());
            run_reader(std::move(socket), std::move(sender));
        });
        reader.detach();
    } catch (const std::system_error& error) {
        return std::unexpected(os_error(error.code().value()));
    }
    return {};
}

} // namespace wexen::picker
