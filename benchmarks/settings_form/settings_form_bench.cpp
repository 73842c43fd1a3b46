// The settings benchmark: wexen-settings against a bare Qt Widgets form of the
// same size and row count, each started as a process under a private Xvfb and
// watched from outside.
//
//   settings_form_bench [--runs N] [--fields 30,300,3000] [--search-fields 1000] [--out DIR]
//
// For each size the real program starts beside a scripted backend that serves
// that many generated fields, all on the first page. The form counts as
// complete when the page area of the screen has stopped changing and the
// program has stopped using the processor: its start time is the moment the
// final picture first appeared. The peak memory is the program's high-water
// mark then. At the search size the benchmark then types into the search box
// and times each keystroke the same way, from the key press to the final
// picture. The bare form runs the same way; the figures are medians of the
// runs, and the ratios are what the targets bound. Other options (those of
// Google Benchmark, which `./run bench` passes to every benchmark) are ignored.
#include "benchmarks/settings_form/generated_fields.h"
#include "benchmarks/settings_form/x_screen.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using wexen::bench::Rect;
using wexen::bench::XScreen;

constexpr int kScreenWidth = 1280, kScreenHeight = 900;
// The navigation pane (the bare form's search pane) is left out of the
// picture: a focused search box blinks its cursor there.
constexpr int kPaneWidth = 240;
constexpr auto kStartStable = std::chrono::milliseconds(1500);
constexpr auto kKeyStable = std::chrono::milliseconds(500);
constexpr auto kTimeout = std::chrono::seconds(300);
constexpr auto kSettleBeforeStart = std::chrono::milliseconds(200);
// Processor time, in clock ticks, that still counts as idle over a stable spell.
constexpr long kIdleTicks = 3;

struct Options {
    int runs = 3;
    std::vector<int> fields = {30, 300, 3000};
    int searchFields = 1000;
    fs::path out = WEXEN_OUT_DIR;
};

std::vector<int> ParseList(const std::string& text) {
    std::vector<int> values;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, ',');)
        values.push_back(std::stoi(item));
    return values;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--runs")
            options.runs = std::max(1, std::stoi(argv[++i]));
        else if (name == "--fields")
            options.fields = ParseList(argv[++i]);
        else if (name == "--search-fields")
            options.searchFields = std::stoi(argv[++i]);
        else if (name == "--out")
            options.out = argv[++i];
    }
    return options;
}

std::string JsonText(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return quoted + "\"";
}

// The scripted backend's script: one snapshot frame of `count` generated fields.
void WriteScript(const fs::path& script, int count) {
    std::ofstream out(script);
    out << "frame {\"ok\":true,\"snapshot\":{\"version\":6,\"path\":" << JsonText(script.string())
        << ",\"sections\":[\"window\"],\"fields\":[";
    for (int i = 0; i < count; ++i) {
        const auto field = wexen::bench::GeneratedField(i);
        out << (i ? "," : "") << "{\"section\":\"window\",\"key\":" << JsonText(field.key) << ",\"kind\":{\"type\":"
            << JsonText(field.type);
        if (field.type == "choice")
            out << ",\"choices\":[\"first\",\"second\",\"third\"]";
        out << "},\"help\":" << JsonText(field.help) << ",\"input\":" << JsonText(field.input) << "}";
    }
    out << "],\"document\":\"terminal\",\"picker_path\":null}}\n";
}

long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = content.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(content.substr(close + 2));
    std::string value;
    long utime = 0, stime = 0;
    for (int index = 3; fields >> value; ++index) {
        if (index == 14)
            utime = std::stol(value);
        if (index == 15) {
            stime = std::stol(value);
            break;
        }
    }
    return utime + stime;
}

long PeakKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// One program on the screen, watched from outside.
class Run {
public:
    Run(XScreen& screen, const std::vector<std::string>& command, const fs::path& home) : screen_(screen) {
        // An X server makes a client that connects right after another one
        // left wait (about 50 ms with Xvfb): no program starts in the wake
        // of the one before it.
        std::this_thread::sleep_for(kSettleBeforeStart);
        std::fflush(stdout); // the child must not write what is still buffered
        start_ = Clock::now();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("DISPLAY", screen.Name().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            ::setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
            ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
            ::unsetenv("WAYLAND_DISPLAY");
            std::freopen("/dev/null", "w", stdout);
            std::freopen((home / "stderr.txt").c_str(), "w", stderr);
            std::vector<char*> argv;
            for (const auto& argument : command)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~Run() {
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // The time from `since` to the first appearance of the picture that then
    // stays while the program is idle.
    std::optional<double> Settled(Clock::time_point since, Clock::duration stable) {
        std::uint64_t last = 0;
        Clock::time_point changed = since, quietSince = Clock::now(), previous = Clock::now();
        long cpuBase = CpuTicks(pid_);
        bool seen = false;
        while (Clock::now() - since < kTimeout) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return std::nullopt;
            }
            if (!window_ && !screen_.FindWindow(window_, geometry_)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                previous = Clock::now();
                continue;
            }
            const Rect page{geometry_.x + kPaneWidth, geometry_.y, geometry_.width - kPaneWidth, geometry_.height};
            const std::uint64_t hash = screen_.Hash(page);
            const auto now = Clock::now();
            const long cpu = CpuTicks(pid_);
            if (!seen || hash != last) {
                // It changed somewhere between the last picture and this one.
                changed = previous + (now - previous) / 2;
                last = hash;
                seen = true;
                quietSince = now;
                cpuBase = cpu;
            } else if (cpu - cpuBase > kIdleTicks) {
                quietSince = now;
                cpuBase = cpu;
            } else if (now - quietSince >= stable) {
                return Milliseconds(std::max(changed, since) - since);
            }
            previous = now;
        }
        return std::nullopt;
    }

    std::optional<double> Started() { return Settled(start_, kStartStable); }
    long PeakKiB() const { return ::PeakKiB(pid_); }

    // The time from a key press to its settled picture.
    std::optional<double> Keystroke(std::uint32_t keysym, bool control = false) {
        const auto pressed = Clock::now();
        screen_.Type(window_, keysym, control);
        return Settled(pressed, kKeyStable);
    }
    void Focus() {
        screen_.Focus(window_);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

private:
    XScreen& screen_;
    pid_t pid_ = -1;
    Clock::time_point start_;
    xcb_window_t window_ = 0;
    Rect geometry_;
};

struct Sample {
    double startMs = 0;
    long peakKiB = 0;
    std::vector<double> keystrokesMs;
};

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The search: narrow with "1" and "12", widen again with two backspaces.
const std::vector<std::uint32_t> kSearchKeys = {'1', '2', 0xff08, 0xff08};

std::optional<Sample> Measure(XScreen& screen, const std::vector<std::string>& command, const fs::path& home,
                              bool search) {
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    Run run(screen, command, home);
    const auto started = run.Started();
    if (!started)
        return std::nullopt;
    Sample sample{*started, run.PeakKiB(), {}};
    if (search) {
        run.Focus();
        if (!run.Keystroke('f', true)) // Ctrl+F: into the search box
            return std::nullopt;
        for (std::uint32_t key : kSearchKeys) {
            const auto typed = run.Keystroke(key);
            if (!typed)
                return std::nullopt;
            sample.keystrokesMs.push_back(*typed);
        }
        if (std::getenv("WEXEN_BENCH_VERBOSE")) {
            std::cout << "  " << command[0] << ": start " << sample.startMs << " ms, keys";
            for (double ms : sample.keystrokesMs)
                std::cout << " " << ms;
            std::cout << " ms\n";
        }
        sample.peakKiB = run.PeakKiB();
    }
    return sample;
}

struct Summary {
    double startMs = 0, peakMiB = 0, keystrokeMs = 0;
    bool ok = false;
};

Summary Summarise(const std::vector<Sample>& samples) {
    Summary summary;
    if (samples.empty())
        return summary;
    std::vector<double> starts, peaks, keys;
    for (const auto& sample : samples) {
        starts.push_back(sample.startMs);
        peaks.push_back(sample.peakKiB / 1024.0);
        keys.insert(keys.end(), sample.keystrokesMs.begin(), sample.keystrokesMs.end());
    }
    return {Median(starts), Median(peaks), Median(keys), true};
}

void Copy(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_all);
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    const fs::path settings = options.out / "settings" / "wexen-settings";
    const fs::path backend = options.out / "testing" / "scripted-backend";
    const fs::path bare = options.out / "testing" / "settings-bare-form";
    for (const auto& program : {settings, backend, bare})
        if (!fs::exists(program)) {
            std::cerr << "settings_form_bench: missing " << program << "\n";
            return 1;
        }

    // The program beside its backend, as installed: copies, since it finds
    // the backend from its own resolved location.
    char pattern[] = "/tmp/wexen-settings-bench-XXXXXX";
    const fs::path work = ::mkdtemp(pattern);
    Copy(settings, work / "install" / "settings" / "wexen-settings");
    Copy(backend, work / "install" / "wexen");

    std::vector<int> sizes = options.fields;
    if (std::find(sizes.begin(), sizes.end(), options.searchFields) == sizes.end())
        sizes.push_back(options.searchFields);
    std::sort(sizes.begin(), sizes.end());

    std::cout << "settings form against a bare Qt form, under Xvfb " << kScreenWidth << "x" << kScreenHeight
              << ", median of " << options.runs << " runs\n";
    std::cout << "fields  start settings  start bare  ratio   peak settings  peak bare  ratio\n";
    bool allMet = true;
    std::optional<std::pair<Summary, Summary>> searched;
    for (int size : sizes) {
        const fs::path script = work / ("document-" + std::to_string(size) + ".toml");
        WriteScript(script, size);
        const bool search = size == options.searchFields;
        std::vector<Sample> mine, theirs;
        for (int run = 0; run < options.runs; ++run) {
            XScreen screen(kScreenWidth, kScreenHeight);
            const fs::path home = work / ("home-" + std::to_string(size) + "-" + std::to_string(run));
            if (auto sample = Measure(screen, {(work / "install" / "settings" / "wexen-settings").string(), "--config",
                                               script.string()},
                                      home / "settings", search))
                mine.push_back(*sample);
            if (auto sample = Measure(screen, {bare.string(), std::to_string(size)}, home / "bare", search))
                theirs.push_back(*sample);
        }
        const Summary a = Summarise(mine), b = Summarise(theirs);
        if (!a.ok || !b.ok) {
            std::cout << size << ": a program did not settle (see " << work << ")\n";
            allMet = false;
            continue;
        }
        const double startRatio = a.startMs / b.startMs, peakRatio = a.peakMiB / b.peakMiB;
        char line[200];
        std::snprintf(line, sizeof line, "%6d  %11.0f ms  %7.0f ms  %4.2fx  %9.0f MiB  %5.0f MiB  %4.2fx", size,
                      a.startMs, b.startMs, startRatio, a.peakMiB, b.peakMiB, peakRatio);
        std::cout << line;
        std::string targets;
        if (size == 300) {
            targets += std::string("  start <=1.5x ") + Verdict(startRatio <= 1.5);
            allMet = allMet && startRatio <= 1.5;
        }
        if (size == 3000) {
            targets += std::string("  start <=3x ") + Verdict(startRatio <= 3) + ", memory <=3x " +
                       Verdict(peakRatio <= 3);
            allMet = allMet && startRatio <= 3 && peakRatio <= 3;
        }
        std::cout << targets << "\n" << std::flush;
        if (search)
            searched = {a, b};
    }
    if (searched) {
        const auto& [a, b] = *searched;
        const double ratio = a.keystrokeMs / b.keystrokeMs;
        const bool met = ratio <= 2 && a.keystrokeMs < 1000.0 / 60;
        char line[200];
        std::snprintf(line, sizeof line,
                      "search keystroke at %d fields: %.1f ms against %.1f ms, %4.2fx  (<=2x and < 16.7 ms) %s\n",
                      options.searchFields, a.keystrokeMs, b.keystrokeMs, ratio, Verdict(met));
        std::cout << line;
        allMet = allMet && met;
    }
    std::cout << (allMet ? "settings targets: all met\n" : "settings targets: NOT all met\n");
    fs::remove_all(work);
    return 0;
}
