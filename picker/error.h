#pragma once
// Errors of the picker travel as values: a message and, on the way up, the
// context messages placed in front of it. Written out, the chain is the
// outermost message first, each followed by ": " and the next one.
#include <expected>
#include <string>
#include <utility>
#include <vector>

namespace wexen::picker {

class Error {
public:
    explicit Error(std::string message) : messages_{std::move(message)} {}

    // Places `message` in front of the chain, as the context of what failed.
    Error& add_context(std::string message) {
        messages_.insert(messages_.begin(), std::move(message));
        return *this;
    }

    // The messages, outermost first.
    const std::vector<std::string>& chain() const { return messages_; }
    const std::string& outermost() const { return messages_.front(); }

    // The messages joined by ": ".
    std::string chain_text() const {
        std::string text;
        for (const std::string& message : messages_) {
            if (!text.empty() || &message != &messages_.front())
                text += ": ";
            text += message;
        }
        return text;
    }

    friend bool operator==(const Error&, const Error&) = default;

private:
    std::vector<std::string> messages_;
};

template <class T = void>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(std::string message) { return std::unexpected(Error(std::move(message))); }

// `error` with `message` in front.
inline std::unexpected<Error> fail(std::string message, Error cause) {
    cause.add_context(std::move(message));
    return std::unexpected(std::move(cause));
}

// The platform's text for an errno value, as the picker shows it.
Error os_error(int error_number);

// End of stream while a read still needed bytes.
Error end_of_stream_error();

} // namespace wexen::picker
