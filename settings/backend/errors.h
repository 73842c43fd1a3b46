#pragma once
// The settings editor's error kinds. Every message is a complete sentence for
// the user. The window treats the family below `Exception` as operational or
// not by kind; cancellation stands outside the family on purpose, so that a
// broad `catch (const Exception&)` can never swallow it.

#include <exception>
#include <stdexcept>
#include <string>

namespace wexen::settings {

class Exception : public std::exception {
public:
    explicit Exception(std::string message, std::exception_ptr inner = nullptr);
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    std::exception_ptr Inner() const noexcept { return inner_; }
    // The type name that the diagnostic log prints before the message.
    virtual const char* TypeName() const noexcept { return "Exception"; }

private:
    std::string message_;
    std::exception_ptr inner_;
};

#define WEXEN_ERROR_KIND(Name, Base, Printed)                                  \
    class Name : public Base {                                                 \
    public:                                                                    \
        using Base::Base;                                                      \
        const char* TypeName() const noexcept override { return Printed; }     \
    }

WEXEN_ERROR_KIND(SystemError, Exception, "SystemError");
WEXEN_ERROR_KIND(IoError, SystemError, "IOError");
WEXEN_ERROR_KIND(EndOfStreamError, IoError, "EndOfStreamError");
WEXEN_ERROR_KIND(FileNotFoundError, IoError, "FileNotFoundError");
WEXEN_ERROR_KIND(InvalidDataError, SystemError, "InvalidDataError");
WEXEN_ERROR_KIND(InvalidOperationError, SystemError, "InvalidOperationError");
WEXEN_ERROR_KIND(ObjectDisposedError, InvalidOperationError, "ObjectDisposedError");
WEXEN_ERROR_KIND(TimeoutError, SystemError, "TimeoutError");
WEXEN_ERROR_KIND(ArgumentError, SystemError, "ArgumentError");
WEXEN_ERROR_KIND(ArgumentOutOfRangeError, ArgumentError, "ArgumentOutOfRangeError");
WEXEN_ERROR_KIND(AccessDeniedError, SystemError, "AccessDeniedError");
WEXEN_ERROR_KIND(JsonError, Exception, "JsonError");
// The backend's own report of a failed request; its message is the backend's text.
WEXEN_ERROR_KIND(BackendException, Exception, "BackendException");

#undef WEXEN_ERROR_KIND

// A cancelled operation. Not an `Exception`: only code that asked for the
// cancellation (or maps it to a message) catches it.
class OperationCanceled : public std::exception {
public:
    explicit OperationCanceled(std::string message = "The operation was canceled.")
        : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// The operational family: the backend's own errors, JSON errors and every
// SystemError (I/O, invalid data, invalid operation, argument, time-out,
// access denied). The window shows these; anything else is a fault of ours.
bool IsOperational(std::exception_ptr error);

// The message of the error as a user reads it: ours without its type, any
// other standard exception's what(), and `unknown` for anything else.
std::string MessageOf(std::exception_ptr error, const std::string& unknown);

// "Type: message", then each inner error on its own line as
// " ---> Type: message", the form the diagnostic log stores.
std::string FullText(const std::exception& error);
std::string FullText(std::exception_ptr error);

} // namespace wexen::settings
