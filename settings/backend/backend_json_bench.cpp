// Speed of the backend codec on a large snapshot: our decode next to the
// parse alone by nlohmann::json of the same bytes, and the matching save
// request's encoding.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "settings/backend/backend_json.h"

namespace wexen::settings {
namespace {

// About 5 MB: thousands of fields with long, partly non-ASCII help texts.
std::string LargeSnapshotResponse() {
    using Json = nlohmann::json;
    // The escapes are UTF-8 sequences of two, three and four bytes. dump() writes them raw by
    // default, so the decoder meets real multi-byte text next to escaped quotation marks.
    const std::string help =
        "Controls how the terminal draws this setting; \xC3\xA9t\xC3\xA9 \xC3\xBC\xC3\xB6 "
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x98\x80 \"quoted\" <tags> & more. ";
    Json fields = Json::array();
    // The index picks the kind by its remainder, so each of the four shapes gets 1500 of the 6000
    // fields. Field 5, for example, leaves 1 and becomes a number with a range.
    for (int i = 0; i < 6000; ++i) {
        Json field = {{"section", "section" + std::to_string(i % 12)},
                      {"key", "setting_" + std::to_string(i)},
                      {"help", [&] { std::string h; for (int r = 0; r < 6; ++r) h += help; return h; }()},
                      {"input", "value \xC3\xA9 " + std::to_string(i)}};
        switch (i % 4) {
        case 0:
            field["kind"] = {{"type", "choice"}, {"choices", {"one", "two", "three", "f\xC3\xBCnf"}}};
            break;
        case 1:
            field["kind"] = {{"type", "number"}};
            field["range"] = {{"minimum", -10.5}, {"maximum", 1e6}, {"step", 0.25}, {"slider", true}};
            break;
        case 2:
            field["kind"] = {{"type", "arguments"}};
            field["items"] = {"--login", "-c", "echo \xE2\x82\xAC" + std::to_string(i)};
            // This has to stay an integer: 32.0 would be dumped with a fraction, which the decoder
            // refuses for this member.
            field["maximum_items"] = 32;
            break;
        default:
            field["kind"] = {{"type", "text"}};
        }
        fields.push_back(std::move(field));
    }
    Json themes = Json::array();
    for (int i = 0; i < 50; ++i)
        themes.push_back({{"id", "theme" + std::to_string(i)}, {"name", "Theme " + std::to_string(i)},
                          {"foreground", "#FFFFFF"}, {"background", "#101010"}, {"cursor", "#00FF00"},
                          {"ansi", std::vector<std::string>(16, "#A0B0C0")}});
    // Carries the members that a snapshot must have plus theme previews. Leaving one of the
    // required ones out would make every decode here throw.
    Json snapshot = {{"version", 6},
                     {"path", "/home/user/.config/wexen/wexen.toml"},
                     {"sections", {"terminal", "shell", "font", "theme"}},
                     {"fields", fields},
                     {"document", "terminal"},
                     {"picker_path", "/home/user/.config/wexen/picker.wexen.toml"},
                     {"theme_previews", themes}};
    // nlohmann::json keeps object members sorted by name, so "help" comes before "key" in each
    // field. The decoder takes members in any order.
    return Json{{"ok", true}, {"snapshot", snapshot}}.dump();
}

// Builds the text on the first call and hands out the same string afterwards, so all benchmarks
// work on identical bytes.
const std::string& Body() {
    static const std::string body = LargeSnapshotResponse();
    return body;
}

// Dereferences the response, the snapshot and the field list without checks. That holds only while
// the generated body contains both members as non-null values.
BackendRequest SaveRequest() {
    const auto response = BackendJsonContext::DecodeResponse(Body());
    std::vector<FieldInput> inputs;
    for (const auto& field : *response->Snapshot->Fields) inputs.push_back(field->ToInput());
    return BackendRequest("save", std::move(inputs));
}

// The decoded records are dropped at the end of each round, so the time includes freeing them as
// well as building them.
void DecodeSnapshotResponse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(BackendJsonContext::DecodeResponse(Body()));
    state.SetBytesProcessed(state.iterations() * Body().size());
}

// The baseline builds and frees a generic tree without turning it into records. Its bytes per
// second compare directly with the decode figure because the input is the same.
void NlohmannParseOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(Body()));
    state.SetBytesProcessed(state.iterations() * Body().size());
}

void EncodeSaveRequest(benchmark::State& state) {
    // Built before the loop so that decoding the snapshot is not timed.
    const BackendRequest request = SaveRequest();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string body = BackendJsonContext::EncodeRequest(request);
        // Equal requests encode to identical text, so the size from the last round holds for every
        // round.
        bytes = body.size();
        benchmark::DoNotOptimize(body.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["request_bytes"] = static_cast<double>(bytes);
}

// What a save costs the client: every field's save form, then the body.
void BuildAndEncodeSaveRequest(benchmark::State& state) {
    // Only read inside the loop; decoding it once keeps that cost out of the measurement.
    const auto response = BackendJsonContext::DecodeResponse(Body());
    for (auto _ : state) {
        std::vector<FieldInput> inputs;
        inputs.reserve(response->Snapshot->Fields->size());
        for (const auto& field : *response->Snapshot->Fields) inputs.push_back(field->ToInput());
        // The list is moved into the request, which is why each round has to build a new one.
        benchmark::DoNotOptimize(BackendJsonContext::EncodeRequest(BackendRequest("save", std::move(inputs))));
    }
}

BENCHMARK(DecodeSnapshotResponse)->Unit(benchmark::kMillisecond);
BENCHMARK(NlohmannParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeSaveRequest)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildAndEncodeSaveRequest)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wexen::settings
