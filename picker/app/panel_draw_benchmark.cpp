// Time and bytes of one panel frame with 257 entries, rendered into memory.
#include "picker/app/panel_draw.h"

#include <benchmark/benchmark.h>

namespace wexen::picker {
namespace {

// The default shell comes first and 256 favorites follow, 257 entries in all. Even-numbered
// favorites get a long description and odd ones get none, so one list holds both kinds of row.
std::vector<PickerEntry> full_list() {
    std::vector<PickerEntry> entries{DefaultShellEntry{}};
    for (int i = 1; i <= 256; ++i) {
        Favorite favorite;
        favorite.name = "Favorite number " + std::to_string(i);
        favorite.program = "/usr/bin/program-" + std::to_string(i);
        favorite.args = {"--flag", "value with blanks", "--verbose"};
        if (i % 2 == 0)
            favorite.description = "A description that is long enough to be cut in the detail column at 80 columns";
        entries.push_back(std::move(favorite));
    }
    return entries;
}

void draw(benchmark::State& state, std::uint16_t columns, std::uint16_t rows, bool shapes) {
    const std::vector<PickerEntry> entries = full_list();
    std::vector<std::size_t> visible(entries.size());
    for (std::size_t i = 0; i < visible.size(); ++i)
        visible[i] = i;
    const std::optional<std::string> status = std::string("No favorites matched the last launch; try again.");
    terminal::OutputBuffer out;
    std::size_t bytes = 0;
    // One buffer serves every iteration, so it is cleared first. Without that, bytes would grow
    // with each iteration instead of giving the size of one frame.
    for (auto _ : state) {
        out.clear();
        // Selection 200 makes the list scroll: with 10 list rows the first visible position is 201
        // - 10 = 191.
        FrameInputs inputs{entries, visible, 200, "", PickerLaunchMode::Elevated, status, 0, false};
        auto layout = render_frame(out, {columns, rows}, inputs, shapes);
        // Keeps the compiler from discarding a result that nothing else reads.
        benchmark::DoNotOptimize(layout);
        bytes = out.bytes().size();
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}

BENCHMARK_CAPTURE(draw, 80x24, 80, 24, false);
BENCHMARK_CAPTURE(draw, 80x24_shapes, 80, 24, true);
BENCHMARK_CAPTURE(draw, 300x80, 300, 80, false);
BENCHMARK_CAPTURE(draw, 300x80_shapes, 300, 80, true);

} // namespace
} // namespace wexen::picker
