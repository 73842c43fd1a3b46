#pragma once
// Where the settings window opens: 1060 by 800 logical pixels, at least 24
// physical pixels inside the work area on each side, centred in it.

namespace wexen::settings {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// `workArea` in physical pixels; `scale` is the display's DPI divided by 96.
PixelRect DesktopPlacement(const PixelRect& workArea, double scale);

} // namespace wexen::settings
