#pragma once
// Renders the appearance card's font preview and the family thumbnails as PNG.

#include "devhost/settings_host/document_model.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace wexen::devhost {

using Rgb = std::array<int, 3>;

struct PreviewRequest {
    std::string family;
    int weight = 400;
    float fontSize = 14;    // logical pixels
    float lineHeight = 20;  // logical pixels
    int width = 600;        // logical pixels
    float scale = 1;
    Rgb foreground{205, 214, 244};
    Rgb background{30, 30, 46};
    bool thumbnail = false;
    std::optional<std::vector<Rgb>> ansi;
    std::optional<Rgb> cursor;
};

// Largest image the editor accepts.
inline constexpr int kMaximumPreviewWidth = 4000;
inline constexpr int kMaximumPreviewHeight = 1600;

// Throws HostError for parameters outside the limits this renderer draws.
void CheckPreviewRequest(const PreviewRequest& request);

// The image is width * scale pixels wide; a family that is not installed (or
// not monospaced) is drawn with the bundled family and reported unavailable.
RenderedPreview RenderPreview(const PreviewRequest& request);

} // namespace wexen::devhost
