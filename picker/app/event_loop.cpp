// A small loop that runs the picker end to end: a plain list, Up and Down to
// choose, Enter to launch, Esc, Ctrl+C or q to cancel.
#include "picker/app/event_loop.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace wexen::picker {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr auto kCancelWait = std::chrono::seconds(2);

enum class Key { None, Up, Down, Enter, Cancel };

Key decode_keys(std::string_view bytes) {
    if (bytes == "\x1b" || bytes == "\x03" || bytes == "q")
        return Key::Cancel;
    if (bytes == "\r" || bytes == "\n")
        return Key::Enter;
    if (bytes == "\x1b[A" || bytes == "\x1bOA")
        return Key::Up;
    if (bytes == "\x1b[B" || bytes == "\x1bOB")
        return Key::Down;
    return Key::None;
}

Result<LaunchRequest> launch_request(const Favorite* favorite, std::uint64_t id) {
    LaunchRequest request{.request_id = id};
    if (favorite == nullptr)
        return request;
    if (favorite->program.empty())
        return fail("favorite " + favorite->name + " has an empty program");
    request.target = CommandTarget{favorite->program, favorite->args};
    if (favorite->working_directory != "inherit")
        request.working_directory = PathWorkingDirectory{favorite->working_directory};
    request.exit_behavior = favorite->exit_behavior;
    request.wait_for_key_on = favorite->wait_for_key_on;
    if (auto valid = validate_exit_policy({favorite->wait_for_key_on.value_or(WaitForKeyPreset::Always),
                                           favorite->exit_behavior});
        !valid)
        return std::unexpected(valid.error());
    return request;
}

class Loop {
public:
    explicit Loop(EventLoopStart start) : start_(std::move(start)) {}

    Result<> run() {
        for (;;) {
            if (redraw_) {
                if (auto drawn = draw(); !drawn)
                    return drawn;
                redraw_ = false;
            }
            if (auto event = start_.host_events->try_receive()) {
                auto outcome = handle_host_event(*event);
                if (outcome)
                    return *outcome;
            }
            auto input = read_input();
            if (!input)
                return std::unexpected(input.error());
            if (auto outcome = handle_key(decode_keys(*input)))
                return *outcome;
        }
    }

private:
    std::size_t entry_count() const { return 1 + start_.favorites->size(); }

    Result<> draw() {
        std::string frame = "\x1b[2J\x1b[H";
        frame += start_.launch_mode == PickerLaunchMode::Elevated ? "Wexen pane picker [Administrator]" : "Wexen pane picker";
        frame += "\r\n\r\n";
        for (std::size_t i = 0; i < entry_count(); ++i) {
            frame += i == selection_ ? "> " : "  ";
            frame += i == 0 ? "Default shell" : (*start_.favorites)[i - 1].name;
            frame += "\r\n";
        }
        frame += "\r\n";
        if (pending_) {
            frame += "Launching...\r\n";
        } else if (start_.status) {
            for (char c : *start_.status)
                frame += c == '\n' ? std::string("\r\n") : std::string(1, c);
            frame += "\r\n";
        }
        frame += "\r\nEnter launch  Esc cancel";
        return write_terminal(frame);
    }

    // Waits up to the poll interval for input; empty when none came.
    Result<std::string> read_input() {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        int ready = ::poll(&input, 1, static_cast<int>(kPollInterval.count()));
        if (ready < 0)
            return errno == EINTR ? Result<std::string>("") : std::unexpected(os_error(errno));
        if (ready == 0)
            return "";
        char buffer[64];
        ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0)
            return std::unexpected(os_error(errno));
        if (got == 0)
            return fail("the terminal input was closed");
        return std::string(buffer, static_cast<std::size_t>(got));
    }

    // The loop's outcome, when this event ends it.
    std::optional<Result<>> handle_host_event(HostEvent& event) {
        if (auto* failure = std::get_if<ReaderFailure>(&event))
            return fail(failure->text);
        auto& status = std::get<StatusMessage>(event);
        if (status.version != PICKER_PROTOCOL_VERSION)
            return fail("Wexen sent an incompatible picker response");
        if (!pending_ || status.request_id != *pending_)
            return std::nullopt;
        if (status.type == "launch-accepted")
            return Result<>{};
        if (status.type == "launch-rejected") {
            start_.status = status.message ? status.message : status.reason ? status.reason : "Wexen rejected the launch.";
            pending_.reset();
            redraw_ = true;
        }
        return std::nullopt;
    }

    std::optional<Result<>> handle_key(Key key) {
        if (pending_ || key == Key::None)
            return std::nullopt;
        switch (key) {
        case Key::Up:
            selection_ = selection_ == 0 ? 0 : selection_ - 1;
            break;
        case Key::Down:
            selection_ = std::min(selection_ + 1, entry_count() - 1);
            break;
        case Key::Cancel:
            return cancel_and_wait();
        case Key::Enter:
            if (auto written = launch(); !written)
                return written;
            break;
        case Key::None: break;
        }
        redraw_ = true;
        return std::nullopt;
    }

    Result<> launch() {
        std::uint64_t id = start_.next_request_id;
        if (start_.next_request_id != UINT64_MAX)
            ++start_.next_request_id;
        auto request = launch_request(selection_ == 0 ? nullptr : &(*start_.favorites)[selection_ - 1], id);
        if (!request) {
            start_.status = request.error().chain_text();
            return {};
        }
        if (auto written = write_picker_frame(start_.connection, *request); !written)
            return written;
        start_.status.reset();
        pending_ = id;
        return {};
    }

    Result<> cancel_and_wait() {
        if (auto written = write_picker_frame(start_.connection, CancelRequest{}); !written)
            return written;
        (void)start_.host_events->receive_for(kCancelWait);
        return {};
    }

    EventLoopStart start_;
    std::size_t selection_ = 0;
    std::optional<std::uint64_t> pending_;
    bool redraw_ = true;
};

} // namespace

Result<> run_event_loop(EventLoopStart start) { return Loop(std::move(start)).run(); }

} // namespace wexen::picker
