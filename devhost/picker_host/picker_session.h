#pragma once
// The host's side of one picker connection: token check, ready, and an
// answer to each select.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <sys/types.h>

namespace wexen::devhost {

// The select the host accepted: its JSON as the picker sent it.
struct AcceptedLaunch {
    nlohmann::json request;
};

// How the demo host answers: the launch mode that ready reports, and whether
// the first select is turned down (to show a rejection in the panel).
struct DemoAnswers {
    bool elevated = false;
    bool reject_first = false;
};

// The message of the rejection that reject_first asks for.
extern const char* const kDemoRejection;

// A loopback listener on a free port.
class PickerListener {
public:
    PickerListener();
    ~PickerListener();
    PickerListener(const PickerListener&) = delete;
    PickerListener& operator=(const PickerListener&) = delete;

    bool ok() const { return fd_ >= 0; }
    std::uint16_t port() const { return port_; }
    std::string endpoint() const { return "tcp://127.0.0.1:" + std::to_string(port_); }

    // Accepts connections until one says hello with `token`, then serves it
    // until the picker goes away. Gives the accepted launch, if any. Returns
    // early, with nothing, when `picker` exits before a good hello arrives.
    std::optional<AcceptedLaunch> serve(const std::string& token, pid_t picker, DemoAnswers answers);

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// A fresh random token (hexadecimal).
std::string random_token();

} // namespace wexen::devhost
