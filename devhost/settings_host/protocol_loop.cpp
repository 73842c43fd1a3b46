#include "devhost/settings_host/protocol_loop.h"

#include "devhost/settings_host/diagnostics.h"
#include "devhost/settings_host/fonts.h"
#include "devhost/settings_host/frames.h"
#include "devhost/settings_host/open_file.h"
#include "devhost/settings_host/wire_json.h"

#include <csignal>

namespace wexen::devhost {
namespace {

std::string SnapshotResponse(const DocumentSnapshot& snapshot) {
    return OkResponse("snapshot", SnapshotJson(snapshot));
}

std::string Answer(HostDocument& document, const nlohmann::json& request) {
    if (!request.is_object() || !request.contains("action") || !request.at("action").is_string())
        throw HostError("The request names no action.");
    const auto action = request.at("action").get<std::string>();
    if (action == "save") {
        auto snapshot = document.Save(ReadSaveRequest(request));
        Diagnostic("saved " + document.Path().string());
        return SnapshotResponse(snapshot);
    }
    if (action == "reload") return SnapshotResponse(document.Load());
    if (action == "open-file") {
        document.CreateIfMissing();
        OpenWithDesktop(document.Path());
        Diagnostic("opened " + document.Path().string() + " with xdg-open");
        return OkResponse();
    }
    if (action == "font-catalog") return OkResponse("font_catalog", CatalogJson(FontCatalog()));
    if (action == "font-preview") return OkResponse("font_preview", PreviewJson(RenderPreview(ReadPreviewRequest(request))));
    throw HostError("Unknown settings action: " + action + ".");
}

std::string NotJson(const std::string& why) {
    Diagnostic("refused a request that is not valid JSON: " + why);
    return ErrorResponse("The request is not valid JSON.");
}

} // namespace

std::string AnswerRequest(HostDocument& document, const std::string& body) {
    // The parser takes a NUL byte for the end of its input, so what follows
    // would go unread; no JSON text holds one.
    if (auto nul = body.find('\0'); nul != std::string::npos)
        return NotJson("unexpected NUL byte at offset " + std::to_string(nul));
    try {
        auto request = nlohmann::json::parse(body);
        return Answer(document, request);
    } catch (const nlohmann::json::exception& error) {
        return NotJson(error.what());
    } catch (const HostError& error) {
        Diagnostic(std::string("refused: ") + error.what());
        return ErrorResponse(error.what());
    } catch (const std::exception& error) {
        Diagnostic(std::string("failed: ") + error.what());
        return ErrorResponse(std::string("The settings host failed: ") + error.what());
    }
}

int ServeDocument(HostDocument& document, int input, int output) {
    // A vanished editor shows up as a failed write, not as a fatal signal.
    std::signal(SIGPIPE, SIG_IGN);

    std::string first;
    bool loaded = false;
    try {
        first = SnapshotResponse(document.Load());
        loaded = true;
    } catch (const HostError& error) {
        Diagnostic(std::string("could not load the document: ") + error.what());
        first = ErrorResponse(error.what());
    }
    if (!WriteFrame(output, first)) {
        Diagnostic("the editor stopped reading");
        return 1;
    }
    // Said once the editor has the document to read.
    if (loaded)
        Diagnostic("serving " + document.Path().string());
    while (true) {
        auto frame = ReadFrame(input);
        if (frame.status == FrameStatus::EndOfInput) {
            Diagnostic("input closed; stopping");
            return 0;
        }
        if (frame.status == FrameStatus::Broken) {
            Diagnostic("stopping: " + frame.payload);
            return 1;
        }
        if (!WriteFrame(output, AnswerRequest(document, frame.payload))) {
            Diagnostic("the editor stopped reading");
            return 1;
        }
        ReapFinishedOpeners();
    }
}

} // namespace wexen::devhost
