#include "picker/app/startup.h"

#include "picker/app/arguments.h"
#include "picker/app/connect.h"
#include "picker/app/environment.h"
#include "picker/app/event_loop.h"
#include "picker/app/exit_signals.h"
#include "picker/app/handshake.h"
#include "picker/app/picker_terminal.h"
#include "picker/app/reader_thread.h"
#include "picker/favorites.h"
#include "picker/socket.h"

#include <cstdlib>
#include <exception>
#include <unistd.h>
#include <vector>

namespace wexen::picker {
namespace {

// Holds the claimed terminal; gives it back when dropped, also while an
// exception unwinds, so the error line lands on the normal screen.
class TerminalClaim {
public:
    TerminalClaim() = default;
    TerminalClaim(const TerminalClaim&) = delete;
    TerminalClaim& operator=(const TerminalClaim&) = delete;
    ~TerminalClaim() { leave_picker_terminal(); }
};

// From the claim to the end of the loop. Dropped in reverse order: the
// channel's receiving side first, then the terminal claim.
Result<> run_claimed(const SocketHandle& connection, PickerLaunchMode launch_mode,
                     const std::vector<Favorite>& favorites, std::optional<std::string> status) {
    TerminalClaim claim;
    auto [sender, receiver] = make_channel<HostEvent>();
    if (auto started = start_reader_thread(connection, std::move(sender)); !started)
        return started;
    auto size = terminal_size();
    if (!size)
        return std::unexpected(size.error());
    return run_event_loop(EventLoopStart{
        .connection = connection.fd(),
        .host_events = &receiver,
        .favorites = &favorites,
        .launch_mode = launch_mode,
        .status = std::move(status),
        .next_request_id = 1,
        .terminal = *size,
    });
}

} // namespace

std::optional<std::string> initial_status(std::optional<std::string> favorites_error, std::size_t entry_count) {
    if (favorites_error)
        return favorites_error;
    if (entry_count == 1)
        return std::string(kNoFavoritesHint);
    return std::nullopt;
}

Result<> run_picker(std::span<const std::string> command_line) {
    auto arguments = parse_arguments(command_line);
    if (!arguments)
        return std::unexpected(arguments.error());
    if (arguments->help) {
        (void)write_fully(STDOUT_FILENO, std::string(kUsageLine) + "\n");
        return {};
    }
    auto environment = read_environment([](const char* name) { return std::getenv(name); });
    if (!environment)
        return std::unexpected(environment.error());

    auto connection = connect_to_host(environment->endpoint); // closed when this returns
    if (!connection)
        return std::unexpected(connection.error());
    auto launch_mode = perform_handshake(connection->fd(), std::move(environment->token));
    if (!launch_mode)
        return std::unexpected(launch_mode.error());

    LoadedFavorites loaded = load_favorites(arguments->config);
    // The entries: Default shell, then the listed favorites.
    const std::vector<Favorite> favorites = std::move(loaded.favorites);
    std::optional<std::string> status = initial_status(std::move(loaded.status), 1 + favorites.size());

    // From the claim on, an exit signal ends the loop instead of the process,
    // so that the terminal is given back first (picker_main raises it again).
    if (auto caught = catch_exit_signals(); !caught)
        return fail("failed to watch exit signals", caught.error());
    // A failed claim is returned as it is; the claim itself gives back what it
    // had taken (raw mode, alternate screen) before it fails.
    if (auto claimed = enter_picker_terminal(); !claimed)
        return claimed;
    return run_claimed(*connection, *launch_mode, favorites, std::move(status));
}

int picker_main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    Result<> outcome;
    try {
        outcome = run_picker(arguments);
    } catch (const std::exception& error) {
        outcome = fail("unexpected internal failure", Error(error.what()));
    } catch (...) {
        outcome = fail("unexpected internal failure");
    }
    // The terminal is given back and the connection closed by now: a caught
    // exit signal ends the process here, by the same signal.
    end_by_caught_exit_signal();
    if (outcome)
        return EXIT_SUCCESS;
    (void)write_fully(STDERR_FILENO, "wexen-picker: " + outcome.error().chain_text() + "\n");
    return EXIT_FAILURE;
}

} // namespace wexen::picker
