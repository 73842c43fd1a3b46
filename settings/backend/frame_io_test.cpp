/*
 * Sends frames through real kernel pipes and checks the header bytes, the accepted length range,
 * truncated streams, cancellation and a vanished peer. Operations that should finish by themselves
 * are driven with RunTask; those that must first be seen pending, or need a partner, start under
 * Watch, which records their end in an Outcome while RunEventsUntil turns the loop. Each test that
 * needs the loop calls TestApplication first, and each PipePair must outlive the tasks working on
 * it.
 */
#include "settings/backend/frame_io.h"

#include "settings/backend/errors.h"
#include "settings/backend/task_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

using namespace wexen::settings;
using namespace wexen::settings::test_support;
using namespace std::chrono_literals;

namespace {

struct PipePair {
    PipePair() {
        int ends[2];
        // O_CLOEXEC keeps both ends out of executed child processes; an inherited write end would
        // hide the end of stream from the reader.
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
        reader = std::make_unique<PipeEnd>(ends[0]);
        writer = std::make_unique<PipeEnd>(ends[1]);
    }
    std::unique_ptr<PipeEnd> reader;
    std::unique_ptr<PipeEnd> writer;
};

// Returns a view, so the string must stay alive until the write using it has ended.
std::span<const std::byte> Bytes(const std::string& text) { return std::as_bytes(std::span(text)); }

std::string Header(std::int32_t length) {
    const auto header = EncodeFrameLength(length);
    return std::string(reinterpret_cast<const char*>(header.data()), header.size());
}

// Error is named by the caller and T is deduced from the task. An exception of another type passes
// through and fails the test, while a task that succeeds yields the placeholder text, which
// matches no expected message.
template <typename Error, typename T>
std::string FailureOf(QCoro::Task<T> task) {
    try {
        RunTask(std::move(task));
    } catch (const Error& error) {
        return error.what();
    }
    return "<no error of the expected kind>";
}

} // namespace

TEST(FrameIo, LengthIsSignedLittleEndian) {
    // The lowest byte goes first: 0x01020304 is sent as 04 03 02 01.
    EXPECT_EQ(Header(0x01020304), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(Header(-1), std::string("\xFF\xFF\xFF\xFF", 4));
    const auto header = EncodeFrameLength(INT32_MIN);
    EXPECT_EQ(DecodeFrameLength(header), INT32_MIN);
}

TEST(FrameIo, FramesRoundTripUpToTheLimitThroughAFullPipe) {
    TestApplication();
    PipePair pipe;
    // Far beyond the pipe's buffer: writer and reader take turns on the loop.
    for (const std::size_t size : {std::size_t{1}, std::size_t(kMaxFramePayload)}) {
        const std::string payload(size, 'x');
        Outcome<void> written;
        // The write is only started here. Waiting for it before reading would never end for the
        // large payload, because the pipe fills and nothing drains it.
        Watch(WriteFrameAsync(*pipe.writer, Bytes(payload), {}), written);
        const std::string read = RunTask(ReadFrameAsync(*pipe.reader, {}));
        ASSERT_TRUE(RunEventsUntil([&] { return written.done; }));
        EXPECT_FALSE(written.error);
        EXPECT_EQ(read.size(), size);
        // Comparing to a bool makes a failure print two truth values instead of two huge payloads.
        EXPECT_EQ(read == payload, true);
    }
}

TEST(FrameIo, LengthsOutsideOneTo64MiBAreInvalid) {
    TestApplication();
    // 67'108'865 is 64 * 1024 * 1024 + 1, the first length past the upper limit.
    for (const std::int32_t length : {0, -1, INT32_MIN, 67'108'865, INT32_MAX}) {
        PipePair pipe;
        const std::string header = Header(length);
        // Only the header is sent and the writer stays open, so the error has to come from the
        // length alone.
        RunTask(pipe.writer->WriteAllAsync(Bytes(header), {}));
        EXPECT_EQ(FailureOf<InvalidDataError>(ReadFrameAsync(*pipe.reader, {})),
                  "The settings backend returned an invalid frame length.")
            << length;
    }
    EXPECT_TRUE(IsValidFrameLength(1));
    EXPECT_TRUE(IsValidFrameLength(67'108'864));
}

TEST(FrameIo, StreamEndingInsideAFrameIsEndOfStreamAtOnce) {
    TestApplication();
    // The stream ends before the header, two bytes into it, right after it, and after four of five
    // promised payload bytes. The explicit size 2 keeps the NUL byte in the string.
    const std::string cases[] = {"", std::string("\x05\x00", 2), Header(5), Header(5) + "{\"ok"};
    for (const auto& sent : cases) {
        PipePair pipe;
        RunTask(pipe.writer->WriteAllAsync(Bytes(sent), {}));
        pipe.writer->Close();
        // The guard is far shorter than any deadline: end of stream must not wait.
        EXPECT_EQ(FailureOf<EndOfStreamError>(ReadFrameAsync(*pipe.reader, {})),
                  "Unable to read beyond the end of the stream.")
            << sent.size() << " bytes sent";
    }
}

TEST(FrameIo, CancellingOrClosingEndsAPendingRead) {
    TestApplication();
    {
        PipePair pipe;
        CancellationSource source;
        Outcome<std::string> read;
        Watch(ReadFrameAsync(*pipe.reader, source.Token()), read);
        // The predicate never holds, so this just turns the loop for 20 ms and lets the read reach
        // its wait.
        RunEventsUntil([] { return false; }, 20ms);
        EXPECT_FALSE(read.done);
        source.Cancel();
        ASSERT_TRUE(RunEventsUntil([&] { return read.done; }));
        EXPECT_THROW(std::rethrow_exception(read.error), OperationCanceled);
    }
    {
        PipePair pipe;
        Outcome<std::string> read;
        Watch(ReadFrameAsync(*pipe.reader, {}), read);
        RunEventsUntil([] { return false; }, 20ms);
        pipe.reader->Close();
        ASSERT_TRUE(RunEventsUntil([&] { return read.done; }));
        EXPECT_THROW(std::rethrow_exception(read.error), ObjectDisposedError);
        EXPECT_THROW(RunTask(ReadFrameAsync(*pipe.reader, {})), ObjectDisposedError);
    }
}

TEST(FrameIo, WritingToAVanishedReaderIsAnIoErrorNotSigpipe) {
    TestApplication();
    {
        PipePair pipe;
        pipe.reader->Close();
        // The temporary string lives until the end of the full expression, by which time FailureOf
        // has run the task.
        EXPECT_EQ(FailureOf<IoError>(WriteFrameAsync(*pipe.writer, Bytes("{}"), {})), "Broken pipe.");
    }
    {
        // A writer blocked on a full pipe wakes when the reader goes.
        PipePair pipe;
        // 1 MiB is well above the usual 64 KiB pipe capacity, so the write must block partway.
        const std::string big(1 << 20, 'x');
        Outcome<void> written;
        Watch(WriteFrameAsync(*pipe.writer, Bytes(big), {}), written);
        RunEventsUntil([] { return false; }, 20ms);
        EXPECT_FALSE(written.done);
        pipe.reader->Close();
        ASSERT_TRUE(RunEventsUntil([&] { return written.done; }));
        EXPECT_THROW(std::rethrow_exception(written.error), IoError);
    }
}
