/*
 * Runs a child process and exchanges request and response frames with it, one exchange at a time.
 * Start-up launches the child and reads its first response; each later exchange waits at the gate,
 * writes its frame and reads the answer under a single deadline. That deadline is linked to the
 * client's lifetime, so a fault or disposal also cancels what is in flight, and the disposed and
 * faulted flags help decide which error the caller sees. A fault is final: it drops the process,
 * and start-up then refuses to run again.
 */
#include "settings/backend/backend_client.h"

#include "settings/backend/backend_client_core.h"
#include "settings/backend/backend_json.h"
#include "settings/backend/diagnostics.h"
#include "settings/backend/frame_io.h"

#include <QCoreApplication>
#include <QDir>

#include <sys/stat.h>
#include <typeinfo>
#include <utility>

namespace wexen::settings {

namespace {

#ifdef _WIN32
constexpr const char* kBackendFileName = "wexen.exe";
#else
constexpr const char* kBackendFileName = "wexen";
#endif

void WriteDiagnostic(const Exception& error) { SettingsDiagnostics::Write(error); }

// Follows symbolic links and accepts anything but a directory; whether the file can be executed
// shows only when the process is started.
bool IsFile(const std::string& path) {
    struct stat status{};
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// A view, not a copy: the string must live until the write ends. SendAsync keeps its payload in
// the coroutine frame for that.
std::span<const std::byte> Bytes(const std::string& text) { return std::as_bytes(std::span(text)); }

} // namespace

ObjectDisposedError DisposedClientError() {
    return ObjectDisposedError("Cannot access a disposed object. Object name: 'BackendClient'.");
}

// ------------------------------------------------------------------ Core

BackendClient::Core::Core(std::string backendPath, std::chrono::milliseconds requestTimeout, DiagnosticWriter log)
    : backendPath(std::move(backendPath)), requestTimeout(requestTimeout), log(std::move(log)) {}

CancellationSource BackendClient::Core::Deadline() {
    // The token can fire for two reasons, the time-out or the end of the lifetime; callers look at
    // the lifetime to tell them apart.
    CancellationSource deadline(lifetime.Token());
    deadline.CancelAfter(requestTimeout);
    return deadline;
}

void BackendClient::Core::ThrowIfUnusable() const {
    if (disposed)
        throw DisposedClientError();
    if (faulted)
        throw Unavailable();
}

IoError BackendClient::Core::Unavailable() {
    return IoError("The settings backend is unavailable. Your draft is still in this window. Use Reload to reconnect.");
}

bool BackendClient::Core::IsTransportError(const std::exception& error) {
    if (dynamic_cast<const IoError*>(&error) || dynamic_cast<const InvalidDataError*>(&error) ||
        dynamic_cast<const JsonError*>(&error) || dynamic_cast<const ObjectDisposedError*>(&error))
        return true;
    // SystemError is also the base of time-out, argument, invalid-operation
    // and access-denied errors, which are not transport errors; a plain one
    // (the platform's process creation failing) is.
    return typeid(error) == typeid(SystemError);
}

std::exception_ptr BackendClient::Core::Cancelled(std::exception_ptr cancellation, const std::string& action,
                                                  bool timedOut) const {
    // Disposal comes first because Dispose cancels the lifetime too. What remains after both tests
    // is a lifetime ended by a fault.
    if (disposed)
        return std::make_exception_ptr(ObjectDisposedError("BackendClient", cancellation));
    if (timedOut) {
        // A lost answer to a save leaves open whether the file was written, so the user is told to
        // look before retrying.
        const char* closing = action == "save"
                                  ? "The save outcome is unknown; use Reload to check the file before trying again."
                                  : "Use Reload to reconnect if the backend stopped responding.";
        return std::make_exception_ptr(TimeoutError("The settings backend did not finish " + action +
                                                        " in time. Your draft is still in this window. " + closing,
                                                    cancellation));
    }
    return std::make_exception_ptr(Unavailable());
}

InvalidDataError BackendClient::Core::InvalidResponse(const std::string& message) {
    Fault();
    return InvalidDataError(message);
}

std::shared_ptr<SettingsSnapshot> BackendClient::Core::RequireSnapshot(const BackendResponse& response) {
    if (!response.Snapshot)
        throw InvalidResponse("The settings backend omitted its configuration.");
    // An exact match: version 5 and version 7 are refused alike, and the client is faulted.
    if (response.Snapshot->Version != 6)
        throw InvalidResponse("Rebuild or reinstall Wexen and its settings editor together.");
    return response.Snapshot;
}

void BackendClient::Core::Launch(const std::string& documentPath, bool picker) {
    if (!IsFile(backendPath))
        // The text names the host as users know it, on every platform.
        throw FileNotFoundError("Keep the settings folder alongside wexen.exe.");
    std::vector<std::string> arguments{"--settings-host", documentPath};
    if (picker)
        arguments.emplace_back("--picker");
    auto process = BackendProcess::Start(backendPath, arguments);
    // Stored before the drain starts, so that if starting it throws, Fault or Dispose still finds
    // the process to stop.
    backendProcess = process;
    StartErrorDrain(process->TakeErrorDescriptor(), lifetime.Token(), log);
}

QCoro::Task<BackendResponse> BackendClient::Core::ReadResponseAsync(std::shared_ptr<BackendProcess> process,
                                                                     CancellationToken token) {
    const std::string body = co_await ReadFrameAsync(process->Output(), token);
    auto response = BackendJsonContext::DecodeResponse(body);
    if (!response)
        throw InvalidDataError("The settings backend returned an empty response.");
    // An error with details becomes a BackendException and leaves the connection usable; a refusal
    // without details counts as broken data and faults the client.
    if (!response->Ok) {
        if (response->Error)
            throw BackendException(*response->Error);
        throw InvalidDataError("The settings backend omitted its error details.");
    }
    co_return std::move(*response);
}

QCoro::Task<BackendResponse> BackendClient::Core::SendAsync(std::shared_ptr<Core> self, BackendRequest request) {
    self->ThrowIfUnusable();
    const std::string payload = BackendJsonContext::EncodeRequest(request);
    // Checked before the gate and outside the try block, so an oversized request fails alone:
    // nothing was sent, and the client stays usable.
    if (static_cast<std::int64_t>(payload.size()) > kMaxFramePayload)
        throw InvalidDataError("The settings request is too large.");
    const std::string action = request.Action.value_or("");

    // Starts before the wait at the gate: with a 30 s time-out, a request that queued for 20 s has
    // 10 s left for writing and reading.
    CancellationSource deadline = self->Deadline();
    bool gateEntered = false;
    bool written = false;
    std::optional<BackendResponse> response;
    std::exception_ptr failure;
    try {
        auto turn = self->gate.WaitAsync(deadline.Token());
        co_await turn;
        gateEntered = true;
        // Asked again because the client may have been faulted or disposed during the wait.
        self->ThrowIfUnusable();
        if (!self->backendProcess)
            throw InvalidOperationError("Settings have not loaded.");
        // This copy keeps the process object alive when StopProcess clears the member while the
        // exchange is suspended.
        auto process = self->backendProcess;
        // Set before the write, not after, because a frame cut short already leaves the stream
        // unusable for the next request. While it is false, a time-out in the queue does not fault
        // the client.
        written = true;
        co_await WriteFrameAsync(process->Input(), Bytes(payload), deadline.Token());
        response.emplace(co_await ReadResponseAsync(process, deadline.Token()));
    } catch (...) {
        failure = std::current_exception();
    }
    // A waiter that was cancelled never took the slot; releasing here regardless could let a
    // second exchange in beside the current one.
    if (gateEntered)
        self->gate.Release();
    if (!failure)
        co_return std::move(*response);

    try {
        std::rethrow_exception(failure);
    } catch (const OperationCanceled&) {
        // Read before Fault, which cancels the lifetime itself and would make a time-out look like
        // a shutdown.
        const bool lifetimeCancelled = self->lifetime.IsCancellationRequested();
        if (written)
            self->Fault();
        failure = self->Cancelled(failure, action, !lifetimeCancelled);
    } catch (const std::exception& error) {
        // A BackendException is not a transport error, so it reaches the caller unchanged and
        // faults nothing.
        if (written && IsTransportError(error))
            self->Fault();
    } catch (...) {
    }
    std::rethrow_exception(failure);
}

QCoro::Task<std::shared_ptr<SettingsSnapshot>> BackendClient::Core::StartAsync(std::shared_ptr<Core> self,
                                                                              std::string documentPath, bool picker) {
    if (self->disposed)
        throw DisposedClientError();
    // A missing backend file faults the client as well, so trying again takes a new client.
    if (self->backendProcess || self->faulted)
        throw InvalidOperationError("This settings backend has already started.");

    CancellationSource deadline = self->Deadline();
    std::shared_ptr<SettingsSnapshot> snapshot;
    std::exception_ptr failure;
    try {
        self->Launch(documentPath, picker);
        auto process = self->backendProcess;
        const BackendResponse first = co_await ReadResponseAsync(process, deadline.Token());
        snapshot = self->RequireSnapshot(first);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return snapshot;

    try {
        std::rethrow_exception(failure);
    } catch (const OperationCanceled&) {
        const bool lifetimeCancelled = self->lifetime.IsCancellationRequested();
        self->Fault();
        failure = self->Cancelled(failure, "startup", !lifetimeCancelled);
    } catch (const std::exception& error) {
        if (IsTransportError(error))
            self->Fault();
    } catch (...) {
    }
    std::rethrow_exception(failure);
}

void BackendClient::Core::Fault() {
    if (faulted)
        return;
    // Set before cancelling, so that whatever the cancellation wakes already sees the client as
    // faulted.
    faulted = true;
    lifetime.Cancel();
    StopProcess(false);
}

void BackendClient::Core::StopProcess(bool graceful) {
    // Clearing the member first makes a second call do nothing, as when Dispose follows a fault.
    auto process = std::exchange(backendProcess, nullptr);
    if (!process)
        return;
    try {
        bool exited = false;
        if (graceful) {
            try {
                process->Input().Close();
            } catch (const IoError& error) {
                log(error);
            }
            exited = process->WaitForExit(std::chrono::milliseconds(500));
        }
        // Without a graceful stop `exited` is still false, so the kill comes at once, with no 500
        // ms wait.
        if (!exited) {
            process->Kill();
            if (!process->WaitForExit(std::chrono::milliseconds(1000)))
                log(TimeoutError("The settings backend did not shut down within the deadline."));
        }
    } catch (const InvalidOperationError& error) {
        log(error);
    } catch (const SystemError& error) {
        log(error);
    }
    // Release the pipes now; an exchange that still holds the process object
    // keeps only closed ends.
    try {
        process->Input().Close();
        process->Output().Close();
    } catch (const SystemError& error) {
        log(error);
    }
}

void BackendClient::Core::Dispose() {
    if (disposed)
        return;
    // Set before the cancellation, so the exchanges it ends report the disposed error and not the
    // unavailable one.
    disposed = true;
    lifetime.Cancel();
    // A count of 0 means an exchange holds the gate; its process is killed without being given
    // time to exit.
    StopProcess(gate.CurrentCount() != 0);
}

// ---------------------------------------------------------------- client

BackendClient::BackendClient() : BackendClient(DefaultBackendPath(), kDefaultRequestTimeout) {}

BackendClient::BackendClient(std::string backendPath, std::chrono::milliseconds requestTimeout) {
    // Thrown before core_ exists. The destructor, which needs core_, does not run for an object
    // whose constructor threw.
    if (requestTimeout <= std::chrono::milliseconds::zero())
        throw ArgumentOutOfRangeError("The request time-out must be positive. (Parameter 'requestTimeout')");
    core_ = std::make_shared<Core>(std::move(backendPath), requestTimeout, WriteDiagnostic);
}

BackendClient::~BackendClient() { Dispose(); }

// An exception leaving a noexcept function would end the program, so even a failing log is
// swallowed.
void BackendClient::Dispose() noexcept {
    try {
        core_->Dispose();
    } catch (const Exception& error) {
        try {
            core_->log(error);
        } catch (...) {
        }
    } catch (...) {
    }
}

bool BackendClient::Faulted() const { return core_->faulted; }
bool BackendClient::Disposed() const { return core_->disposed; }
const std::string& BackendClient::BackendPath() const { return core_->backendPath; }
std::chrono::milliseconds BackendClient::RequestTimeout() const { return core_->requestTimeout; }

std::string BackendClient::DefaultBackendPath() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    // The ".." is resolved in the text of the path: a program in /opt/app/settings gives
    // /opt/app/wexen, or wexen.exe in place of wexen on Windows.
    return QDir::cleanPath(QDir(programFolder).absoluteFilePath(QStringLiteral("../") + kBackendFileName))
        .toStdString();
}

QCoro::Task<std::shared_ptr<SettingsSnapshot>> BackendClient::StartAsync(std::string documentPath, bool picker) {
    return Core::StartAsync(core_, std::move(documentPath), picker);
}

} // namespace wexen::settings
