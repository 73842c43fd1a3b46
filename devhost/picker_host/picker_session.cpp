/*
 * Listens on loopback, takes connections one after another and hands the first one with a good
 * hello to a loop that answers frames. Before that hello, serve keeps checking whether the picker
 * has died; after it, serve_connection runs until reading fails, a frame is no object, or a cancel
 * arrives. The outcome of that one connection is the outcome of serve. Members are read through
 * the JSON helpers, so a missing or mistyped one becomes an empty value and not an exception.
 */
#include "devhost/picker_host/picker_session.h"

#include "devhost/picker_host/json_members.h"

#include "picker/protocol.h"
#include "picker/socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace wexen::devhost {
namespace {

using picker::SocketHandle;

// Compares without stopping at the first difference, so the time taken does
// not tell how much of a guess was right.
bool same_token(const std::string& a, const std::string& b) {
    // Only a different length ends the comparison early; tokens from random_token have 32
    // characters.
    if (a.size() != b.size())
        return false;
    // Differing bytes set bits here that no later byte can clear, so zero at the end means equal.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

bool hello_is_good(const nlohmann::json& hello, const std::string& token) {
    return text_member(hello, "type") == "hello" && same_token(text_member(hello, "token"), token);
}

// The result of the write is dropped; serve_connection goes by what its next read gives.
void send_json(int fd, const nlohmann::json& body) { (void)picker::write_frame_body(fd, body.dump()); }

// The part that both answers to a select share; request_id repeats the one in the select.
nlohmann::json status(std::string_view type, std::uint64_t request_id) {
    return {{"version", 1}, {"type", type}, {"request_id", request_id}};
}

// Serves one connection after its good hello, until the picker goes away.
std::optional<AcceptedLaunch> serve_connection(int fd, DemoAnswers answers) {
    send_json(fd, {{"version", 1}, {"type", "ready"}, {"launch_mode", answers.elevated ? "elevated" : "normal"}});
    std::optional<AcceptedLaunch> accepted;
    // An accepted launch is not returned at once. The loop reads on until the picker leaves, and a
    // further select would replace the earlier one.
    for (;;) {
        auto frame = picker::read_picker_frame(fd);
        if (!frame || !frame->is_object())
            return accepted;
        // Types other than select and cancel get no answer, and the loop goes on to the next
        // frame.
        std::string type = text_member(*frame, "type");
        if (type == "select") {
            auto id_member = frame->find("request_id");
            // A missing, negative or non-integer id is answered as 0, not refused.
            std::uint64_t id = id_member != frame->end() && id_member->is_number_unsigned()
                                   ? id_member->get<std::uint64_t>()
                                   : 0;
            // The exchange clears the flag as it reads it, so the first select is rejected and the
            // second accepted. answers is a copy, so the caller's value stays as it was.
            if (std::exchange(answers.reject_first, false)) {
                nlohmann::json rejected = status("launch-rejected", id);
                rejected["reason"] = "rejected-on-request";
                rejected["message"] = kDemoRejection;
                send_json(fd, rejected);
                continue;
            }
            accepted = AcceptedLaunch{*frame};
            send_json(fd, status("launch-accepted", id));
        } else if (type == "cancel") {
            return accepted; // closing the connection lets the picker exit at once
        }
    }
}

bool child_has_exited(pid_t child) {
    int status = 0;
    // WNOHANG keeps this from blocking, and WNOWAIT leaves an exited child uncollected so that
    // wait_for can still get its status.
    return ::waitpid(child, &status, WNOHANG | WNOWAIT) == child || errno == ECHILD;
}

} // namespace

const char* const kDemoRejection =
    "The development host was started with --reject-first, so it turns down the first launch of this run.\n"
    "A real terminal says here why a launch failed, for example:\n"
    "  - the program could not be found\n"
    "  - the working directory does not exist\n"
    "  - the pane was closed while the picker waited\n"
    "Choose an entry again: the next launch is accepted.";

PickerListener::PickerListener() {
    SocketHandle socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel pick a free port, which getsockname reads back below.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // On any failure fd_ stays -1, which ok() reports and the destructor skips.
    if (!socket.valid() || ::bind(socket.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket.fd(), 4) != 0 ||
        ::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    // The duplicate keeps the socket listening once the local handle goes out of scope; the
    // destructor closes it.
    fd_ = ::dup(socket.fd());
}

PickerListener::~PickerListener() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<AcceptedLaunch> PickerListener::serve(const std::string& token, pid_t picker, DemoAnswers answers) {
    for (;;) {
        pollfd listener{fd_, POLLIN, 0};
        // Waking every 100 ms lets the loop notice a picker that exited without connecting.
        int ready = ::poll(&listener, 1, 100);
        if (ready < 0 && errno != EINTR)
            return std::nullopt;
        if (ready <= 0) {
            if (child_has_exited(picker))
                return std::nullopt;
            continue;
        }
        SocketHandle connection(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
        if (!connection.valid())
            continue;
        int on = 1;
        ::setsockopt(connection.fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // A peer that connects and says nothing must not hold the host up.
        timeval limit{10, 0};
        ::setsockopt(connection.fd(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        auto hello = picker::read_picker_frame(connection.fd());
        // A zero timeout means no limit: after the hello, the user may take any time to choose.
        timeval none{0, 0};
        ::setsockopt(connection.fd(), SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
        if (!hello || !hello_is_good(*hello, token)) {
            std::fputs("wexen: refused a picker connection without the right token\n", stderr);
            continue; // the connection is closed; the real picker may still come
        }
        return serve_connection(connection.fd(), answers);
    }
}

std::string random_token() {
    unsigned char bytes[16];
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        // getrandom may be interrupted or give fewer bytes than asked for, so the loop collects
        // the rest.
        ssize_t got = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got > 0)
            filled += static_cast<std::size_t>(got);
        else if (errno != EINTR)
            throw std::runtime_error("no source of random bytes");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        // Each byte gives two digits, high half first: 0xA7 becomes "a7", and 16 bytes give 32
        // characters.
        token += kHex[b >> 4];
        token += kHex[b & 0xF];
    }
    return token;
}

} // namespace wexen::devhost
