#pragma once
// The settings editor's connection to one settings backend: the terminal host
// started as a child with "--settings-host", the document's path and, for a
// favorites file, "--picker", exchanging length-prefixed JSON frames over its
// standard input and output.
//
// Use from the UI thread only: every operation starts there and completes
// there, through the Qt event loop. One exchange runs at a time (callers queue
// in order; the wait counts against the request's own deadline); each
// exchange, and start-up, must finish within the request time-out. A transport
// failure, or a time-out after a request has begun to be written, faults the
// client: the backend is killed and every later call fails at once with the
// "unavailable" error, until the window makes a new client. Errors that the
// backend reports itself (BackendException) never fault it.
//
// Every failure is an exception from errors.h whose message is a sentence for
// the user. Destroying the client disposes it; a coroutine of it that is still
// suspended keeps its state alive and ends with the object-disposed error
// "BackendClient".

#include "settings/backend/records.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace wexen::settings {

class BackendClient {
public:
    static constexpr std::chrono::milliseconds kDefaultRequestTimeout{30'000};

    // The backend is `wexen` in the parent folder of the editor's folder.
    BackendClient();
    // Takes the path as given. ArgumentOutOfRangeError naming `requestTimeout`
    // unless it is positive.
    BackendClient(std::string backendPath, std::chrono::milliseconds requestTimeout);
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;
    // Disposes: may block up to 1.5 s for the backend's stop.
    ~BackendClient();

    // Starts the backend for the document and returns its first snapshot
    // (the backend speaks first). Allowed once per client.
    QCoro::Task<std::shared_ptr<SettingsSnapshot>> StartAsync(std::string documentPath, bool picker);
    // Sends the draft that `snapshot` holds ("save") and returns the saved
    // snapshot. The request is built before the call first suspends, so the
    // snapshot need not outlive the call.
    QCoro::Task<std::shared_ptr<SettingsSnapshot>> SaveAsync(const SettingsSnapshot& snapshot);
    // "reload": the document as the backend re-reads it.
    QCoro::Task<std::shared_ptr<SettingsSnapshot>> ReloadAsync();
    // "open-file": the backend shows the document file to the user.
    QCoro::Task<void> OpenFileAsync();
    // "font-catalog": the installed monospace families, as received.
    QCoro::Task<std::vector<FontFamilyInfo>> FontCatalogAsync();
    // "font-preview": one rendered preview, as received.
    QCoro::Task<FontPreviewImage> FontPreviewAsync(FontPreviewInput input);

    // Idempotent and never raises. Idle: closes the backend's input and waits
    // up to 500 ms; during an exchange, or if it does not exit: kills it and
    // waits up to 1000 ms more. Operations in flight end with the
    // object-disposed error "BackendClient".
    void Dispose() noexcept;

    bool Faulted() const;
    bool Disposed() const;
    const std::string& BackendPath() const;
    std::chrono::milliseconds RequestTimeout() const;

    // The default backend path: `wexen` one folder above the program's own
    // folder, made absolute.
    static std::string DefaultBackendPath();

    class Core;

private:
    std::shared_ptr<Core> core_;
};

} // namespace wexen::settings
