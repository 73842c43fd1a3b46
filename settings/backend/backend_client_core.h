#pragma once
// The state and the exchange machinery behind BackendClient. Every coroutine
// here holds a shared_ptr to its Core, so a client that is disposed and
// destroyed while one of them is suspended is not freed under it.

#include "settings/backend/async_gate.h"
#include "settings/backend/backend_client.h"
#include "settings/backend/backend_process.h"
#include "settings/backend/cancellation.h"
#include "settings/backend/error_drain.h"
#include "settings/backend/records.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>
#include <string>

namespace wexen::settings {

class BackendClient::Core {
public:
    Core(std::string backendPath, std::chrono::milliseconds requestTimeout, DiagnosticWriter log);

    // One exchange: the request frame out, its response frame back.
    static QCoro::Task<BackendResponse> SendAsync(std::shared_ptr<Core> self, BackendRequest request);
    // Reads and checks one response frame.
    static QCoro::Task<BackendResponse> ReadResponseAsync(std::shared_ptr<BackendProcess> process,
                                                          CancellationToken token);
    static QCoro::Task<std::shared_ptr<SettingsSnapshot>> StartAsync(std::shared_ptr<Core> self,
                                                                    std::string documentPath, bool picker);

    // A new source linked to the lifetime that cancels itself after the
    // request time-out.
    CancellationSource Deadline();
    void Launch(const std::string& documentPath, bool picker);
    static bool IsTransportError(const std::exception& error);
    // The error that a cancelled exchange or start-up raises.
    std::exception_ptr Cancelled(std::exception_ptr cancellation, const std::string& action, bool timedOut) const;
    static IoError Unavailable();
    // Faults the client, then gives the invalid-data error to raise.
    InvalidDataError InvalidResponse(const std::string& message);
    std::shared_ptr<SettingsSnapshot> RequireSnapshot(const BackendResponse& response);
    void Fault();
    void StopProcess(bool graceful);
    void Dispose();

    // Object-disposed first, then the unavailable error.
    void ThrowIfUnusable() const;

    AsyncGate gate;
    CancellationSource lifetime;
    const std::string backendPath;
    std::shared_ptr<BackendProcess> backendProcess;
    bool disposed = false;
    bool faulted = false;
    const std::chrono::milliseconds requestTimeout;
    DiagnosticWriter log;
};

// The standard object-disposed error naming the client's type.
ObjectDisposedError DisposedClientError();

} // namespace wexen::settings
