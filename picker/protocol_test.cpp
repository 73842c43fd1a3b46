#include "picker/protocol.h"
#include "picker/reader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace wexen::picker {
namespace {

// Both ends of a connected stream socket.
struct SocketPair {
    SocketHandle picker, host;
    SocketPair() {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            throw std::runtime_error("socketpair");
        picker = SocketHandle(fds[0]);
        host = SocketHandle(fds[1]);
    }
};

std::string frame(std::string_view body) {
    std::string out(4, '\0');
    auto size = static_cast<std::uint32_t>(body.size());
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return out + std::string(body);
}

// Everything the other end has written so far, once it has shut down writing.
std::string drain(const SocketHandle& socket) {
    std::string all;
    char buffer[4096];
    for (ssize_t got; (got = ::recv(socket.fd(), buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
        all.append(buffer, static_cast<std::size_t>(got));
    return all;
}

void send_bytes(const SocketHandle& socket, std::string_view bytes) { ASSERT_TRUE(write_all(socket.fd(), bytes)); }

TEST(ProtocolWriter, HelloIsCompactWithItsMembersInOrderAndTheTokenEscaped) {
    PickerHello hello;
    hello.token = "a\"b\\c\x01\x1f\t\n\r\b\f\x7f é";
    EXPECT_EQ(serialize_hello(hello),
              R"({"version":1,"type":"hello","token":"a\"b\\c\u0001\u001f\t\n\r\b\f)"
              "\x7f é"
              R"(","picker":{"name":"wexen-picker","version":"0.13.1"}})");
}

TEST(ProtocolWriter, LaunchRequests) {
    struct Case {
        const char* what;
        LaunchRequest request;
        std::string_view json;
    };
    const Case cases[] = {
        {"default shell", {.request_id = 1}, R"({"version":1,"type":"select","request_id":1,"target":{"kind":"default-shell"},"working_directory":{"kind":"inherit"},"exit_behavior":"close"})"},
        {"command, path, codes",
         {.request_id = 18446744073709551615u,
          .target = CommandTarget{"make", {"-C", "dir \"x\""}},
          .working_directory = PathWorkingDirectory{"C:\\src"},
          .exit_behavior = PaneExitBehavior::WaitForKey,
          .wait_for_key_on = std::vector<std::uint32_t>{3, 1, 4294967295u}},
         R"({"version":1,"type":"select","request_id":18446744073709551615,"target":{"kind":"command","program":"make","args":["-C","dir \"x\""]},"working_directory":{"kind":"path","path":"C:\\src"},"exit_behavior":"wait-for-key","wait_for_key_on":[3,1,4294967295]})"},
        {"no args, empty codes",
         {.request_id = 7,
          .target = CommandTarget{"top", {}},
          .exit_behavior = PaneExitBehavior::WaitForKey,
          .wait_for_key_on = std::vector<std::uint32_t>{}},
         R"({"version":1,"type":"select","request_id":7,"target":{"kind":"command","program":"top","args":[]},"working_directory":{"kind":"inherit"},"exit_behavior":"wait-for-key","wait_for_key_on":[]})"},
        {"preset",
         {.request_id = 2, .exit_behavior = PaneExitBehavior::WaitForKey, .wait_for_key_on = WaitForKeyPreset::Failure},
         R"({"version":1,"type":"select","request_id":2,"target":{"kind":"default-shell"},"working_directory":{"kind":"inherit"},"exit_behavior":"wait-for-key","wait_for_key_on":"failure"})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(serialize_launch_request(c.request), c.json) << c.what;
}

TEST(ProtocolWriter, CancelFrameIsThirtyThreeBytes) {
    SocketPair pair;
    ASSERT_TRUE(write_picker_frame(pair.picker.fd(), CancelRequest{}));
    EXPECT_EQ(drain(pair.host), std::string("\x1D\0\0\0", 4) + R"({"version":1,"type":"cancel"})");
}

TEST(ProtocolWriter, TextThatIsNotUtf8CannotBeEncoded) {
    PickerHello hello;
    hello.token = "\xff";
    auto body = serialize_picker_message(hello);
    ASSERT_FALSE(body);
    EXPECT_EQ(body.error().outermost(), "failed to encode picker message");
}

// A select whose body is `size` bytes long, padded in the program name.
LaunchRequest request_of_size(std::size_t size) {
    LaunchRequest request{.request_id = 1, .target = CommandTarget{"", {}}};
    std::size_t base = serialize_launch_request(request).size();
    std::get<CommandTarget>(request.target).program.assign(size - base, 'x');
    return request;
}

TEST(ProtocolFrames, LimitIsCheckedOnBothSides) {
    SocketPair pair;
    // Large enough that a whole frame fits in the socket buffer.
    int buffer = 1 << 20;
    ::setsockopt(pair.picker.fd(), SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);

    ASSERT_TRUE(write_picker_frame(pair.picker.fd(), request_of_size(65536)));
    auto largest = read_picker_frame(pair.host.fd());
    ASSERT_TRUE(largest) << largest.error().chain_text();
    EXPECT_EQ(largest->dump().size(), 65536u);

    auto refused = write_picker_frame(pair.picker.fd(), request_of_size(65537));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().chain_text(), "picker frame exceeds 65536 bytes");
    EXPECT_EQ(drain(pair.host), ""); // nothing at all was written

    send_bytes(pair.host, std::string("\x01\x00\x01\x00", 4)); // 65537, and no body follows
    auto too_long = read_picker_frame(pair.picker.fd());
    ASSERT_FALSE(too_long);
    EXPECT_EQ(too_long.error().chain_text(), "picker frame exceeds 65536 bytes");
}

TEST(ProtocolFrames, BodyMustBeOneJsonValue) {
    struct Case {
        std::string_view body;
        bool valid;
    };
    const Case cases[] = {
        {"", false},
        {"{}", true},
        {"{} \t\r\n", true},
        {"{} x", false},
        {"{}{}", false},
        {"\xEF\xBB\xBF{}", false},
        {"\"\xff\"", false},
        {"{\"a\":1", false},
        // The parser would stop at a NUL byte and take the value before it.
        {std::string_view("{\"ok\":true}\0x", 13), false},
        {std::string_view("{}\0", 3), false},
        {std::string_view("{\"version\":1,\"type\":\"ready\",\"launch_mode\":\"normal\"}\0junk", 56), false},
    };
    for (const Case& c : cases) {
        SocketPair pair;
        send_bytes(pair.host, frame(c.body));
        auto value = read_picker_frame(pair.picker.fd());
        EXPECT_EQ(value.has_value(), c.valid) << c.body;
        if (!value) {
            EXPECT_EQ(value.error().outermost(), "picker frame is not valid JSON") << c.body;
            EXPECT_EQ(value.error().chain().size(), 2u) << c.body;
        }
    }
}

TEST(ProtocolFrames, EndOfStreamIsAnIoError) {
    SocketPair pair;
    send_bytes(pair.host, std::string("\x05\0\0\0{}", 6)); // body cut short
    pair.host.reset();
    auto value = read_picker_frame(pair.picker.fd());
    ASSERT_FALSE(value);
    EXPECT_EQ(value.error().chain_text(), "unexpected end of stream");
}

TEST(ProtocolWriter, PeerThatHasGoneGivesAnErrorNotSigpipe) {
    SocketPair pair;
    pair.host.reset();
    auto written = write_picker_frame(pair.picker.fd(), CancelRequest{});
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().chain_text().find("os error"), std::string::npos);
}

nlohmann::json parse(std::string_view text) { return nlohmann::json::parse(text); }

TEST(ProtocolReaders, ReadyDecodesLeniently) {
    struct Case {
        std::string_view json;
        std::optional<PickerLaunchMode> mode; // nothing: fails
        std::string_view error_names = "";
    };
    const Case cases[] = {
        {R"({"version":1,"type":"ready","launch_mode":"normal"})", PickerLaunchMode::Normal},
        {R"({"launch_mode":"elevated","extra":{"x":[1]},"type":"ready","version":1})", PickerLaunchMode::Elevated},
        {R"({"version":1,"type":"ready","launch_mode":"normal","launch_mode":"elevated"})", PickerLaunchMode::Elevated},
        {R"([1,"ready","elevated"])", PickerLaunchMode::Elevated},
        {R"([1,"ready"])", std::nullopt, "invalid length 2"},
        {R"([1,"ready","normal",4])", std::nullopt, "invalid length 4"},
        {R"({"version":1,"type":"ready","launch_mode":"Elevated"})", std::nullopt, "`normal` or `elevated`"},
        {R"({"version":1,"type":"ready"})", std::nullopt, "launch_mode"},
        {R"({"version":1.0,"type":"ready","launch_mode":"normal"})", std::nullopt, "version"},
        {R"({"version":-1,"type":"ready","launch_mode":"normal"})", std::nullopt, "version"},
        {R"({"version":65536,"type":"ready","launch_mode":"normal"})", std::nullopt, "version"},
        {R"({"version":1,"type":null,"launch_mode":"normal"})", std::nullopt, "type"},
        {R"("ready")", std::nullopt, "Ready"},
    };
    for (const Case& c : cases) {
        auto ready = deserialize_ready(parse(c.json));
        ASSERT_EQ(ready.has_value(), c.mode.has_value()) << c.json;
        if (ready) {
            EXPECT_EQ(ready->launch_mode, *c.mode) << c.json;
            EXPECT_EQ(ready->version, 1);
            EXPECT_EQ(ready->type, "ready");
        } else {
            EXPECT_NE(ready.error().chain_text().find(c.error_names), std::string::npos)
                << c.json << " -> " << ready.error().chain_text();
        }
    }
    // Version and type are not judged while decoding.
    auto other = deserialize_ready(parse(R"({"version":2,"type":"hello","launch_mode":"normal"})"));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->version, 2);
    EXPECT_EQ(other->type, "hello");
}

TEST(ProtocolReaders, StatusMessageDecodesLeniently) {
    auto full = deserialize_status_message(parse(
        R"({"version":1,"type":"launch-rejected","request_id":18446744073709551615,"reason":null,"message":"no","timestamp":5})"));
    ASSERT_TRUE(full) << full.error().chain_text();
    EXPECT_EQ(full->request_id, 18446744073709551615u);
    EXPECT_EQ(full->reason, std::nullopt);
    EXPECT_EQ(full->message, "no");

    auto array = deserialize_status_message(parse(R"([1,"launch-accepted",3,"why",null])"));
    ASSERT_TRUE(array);
    EXPECT_EQ(array->request_id, 3u);
    EXPECT_EQ(array->reason, "why");
    EXPECT_EQ(array->message, std::nullopt);

    const std::string_view failing[] = {
        R"({"version":1,"type":"ready","launch_mode":"normal"})",                // no request_id
        R"({"version":1,"type":"x","request_id":18446744073709551616})",         // above 64 bits
        R"({"version":1,"type":"x","request_id":1e2})",                          // exponent
        R"({"version":1,"type":"x","request_id":1,"message":5})",                // wrong type
        R"([1,"x",1,null])",                                                     // too few elements
    };
    for (std::string_view json : failing)
        EXPECT_FALSE(deserialize_status_message(parse(json))) << json;
    EXPECT_NE(deserialize_status_message(parse(failing[0])).error().chain_text().find("request_id"), std::string::npos);
}

TEST(ProtocolReaders, ReadStatusMessageAddsTheDecodeContext) {
    SocketPair pair;
    send_bytes(pair.host, frame(R"({"version":1,"type":"ready","launch_mode":"normal"})"));
    auto status = read_status_message(pair.picker.fd());
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().chain_text(), "failed to decode picker message: missing field `request_id`");
}

TEST(Reader, HandsOverMessagesThenTheFirstFailureAndStops) {
    SocketPair pair;
    auto [sender, receiver] = make_channel<HostEvent>();
    send_bytes(pair.host, frame(R"({"version":1,"type":"launch-accepted","request_id":4})"));
    std::thread reader(run_reader, std::move(pair.picker), std::move(sender));
    auto first = receiver.receive_for(std::chrono::seconds(30));
    ASSERT_TRUE(first);
    EXPECT_EQ(std::get<StatusMessage>(*first).request_id, 4u);

    pair.host.reset(); // the host goes away
    auto second = receiver.receive_for(std::chrono::seconds(30));
    ASSERT_TRUE(second);
    EXPECT_EQ(std::get<ReaderFailure>(*second).text, "unexpected end of stream");
    reader.join();
    EXPECT_TRUE(receiver.disconnected());
}

TEST(Reader, StopsWhenTheReceiverIsGone) {
    SocketPair pair;
    auto [sender, receiver] = make_channel<HostEvent>();
    { auto gone = std::move(receiver); }
    send_bytes(pair.host, frame(R"({"version":1,"type":"x","request_id":1})"));
    std::thread reader(run_reader, std::move(pair.picker), std::move(sender));
    reader.join(); // returns after the first failed send although the host is still connected
}

} // namespace
} // namespace wexen::picker
