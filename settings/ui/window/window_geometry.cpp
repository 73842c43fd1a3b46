// Where the window opens on the desktop.
#include "settings/ui/window/window_geometry.h"

#include <algorithm>

namespace wexen::settings {

PixelRect DesktopPlacement(const PixelRect& workArea, double scale) {
    constexpr int kMargin = 48; // 24 on each side
    // A work area smaller than the margins still yields a window of at least one pixel.
    const int width = std::max(1, std::min(static_cast<int>(scale * 1060), workArea.width - kMargin));
    const int height = std::max(1, std::min(static_cast<int>(scale * 800), workArea.height - kMargin));
    return {workArea.x + (workArea.width - width) / 2, workArea.y + (workArea.height - height) / 2,
            width, height};
}

} // namespace wexen::settings
