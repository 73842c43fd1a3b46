#pragma once
// Runs the built wexen-picker for end-to-end tests: with pipes (no terminal)
// or on a pseudo-terminal, with an environment of the test's choosing.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace wexen::picker::testing {

using Environment = std::map<std::string, std::string>;

// The test's own environment without the picker's variables, with HOME and
// XDG_CONFIG_HOME pointed at `home` so no user file is read; `extra` on top.
Environment picker_environment(const std::string& home, const Environment& extra);

struct Finished {
    int exit_code = -1; // 128 and the signal's number when a signal ended it
    int signal = 0;     // the signal that ended it, 0 when it exited
    std::string out; // standard output (on a terminal: everything written)
    std::string err; // standard error (empty on a terminal)
};

// Runs the picker with standard input from /dev/null and pipes for output.
Finished run_with_pipes(const std::vector<std::string>& arguments, const Environment& environment);

// build/out/wexen-picker and build/out/wexen.
std::string picker_program();
std::string host_program();

// A program (the picker by default) on a pseudo-terminal: its standard input,
// output and error.
class PtyPicker {
public:
    PtyPicker(const std::vector<std::string>& arguments, const Environment& environment,
              const std::string& program = picker_program());
    ~PtyPicker();

    // Reads until the output holds `text` or the time is up.
    bool wait_for_output(const std::string& text, std::chrono::seconds timeout = std::chrono::seconds(60));
    void type(const std::string& keys);
    // Sends `number` to the program.
    void signal(int number);
    // The terminal's settings as the program left them.
    termios settings() const;
    // Reads to the end and waits for the exit.
    Finished finish();

private:
    bool read_some(int timeout_ms);
    pid_t pid_ = -1;
    int master_ = -1;
    std::string out_;
};

} // namespace wexen::picker::testing
