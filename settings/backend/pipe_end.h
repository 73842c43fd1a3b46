#pragma once
// One end of a pipe to the backend, used as a raw byte stream: non-blocking
// reads and writes that wait for readiness on the event loop (QSocketNotifier)
// and end at once when their token is cancelled or the end is closed. Reading
// sees end of stream as soon as the writer closes its end, whether or not the
// writing process is still running. Writing never raises SIGPIPE: a reader that
// has gone gives an I/O error. Used on the UI thread only; the caller keeps the
// object alive until an operation's task has ended.

#include "settings/backend/cancellation.h"

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <span>

namespace wexen::settings {

class PipeEnd {
public:
    // Takes ownership of `fd` and makes it non-blocking.
    explicit PipeEnd(int fd);
    PipeEnd(const PipeEnd&) = delete;
    PipeEnd& operator=(const PipeEnd&) = delete;
    ~PipeEnd();

    bool IsOpen() const { return fd_ >= 0; }
    // Closes the descriptor; an operation waiting on it fails with an
    // object-disposed error. Throws IoError when close itself reports one.
    void Close();

    // Fills `buffer` completely. EndOfStreamError when the stream ends first,
    // OperationCanceled when `token` is cancelled, IoError on a read failure.
    QCoro::Task<void> ReadExactlyAsync(std::span<std::byte> buffer, CancellationToken token);
    // Writes all of `data`. IoError when the reader has gone or writing fails.
    QCoro::Task<void> WriteAllAsync(std::span<const std::byte> data, CancellationToken token);

private:
    class Readiness;

    void ThrowIfClosed() const;

    int fd_;
    Readiness* pending_ = nullptr;
};

} // namespace wexen::settings
