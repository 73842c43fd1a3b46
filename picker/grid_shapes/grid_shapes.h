#pragma once
// Rounded rectangles on the terminal's cell grid, sent to the terminal host as
// one private OSC 777 sequence per frame.

#include "picker/error.h"
#include "picker/terminal/output_buffer.h"

#include <array>
#include <cstdint>
#include <expected>
#include <iosfwd>
#include <span>
#include <string>
#include <variant>

namespace wexen::picker {

struct RgbColor {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const RgbColor&) const = default;
};

struct ForegroundColor {
    bool operator==(const ForegroundColor&) const = default;
};

// The terminal's foreground colour, or an RGB colour.
using ShapeColor = std::variant<ForegroundColor, RgbColor>;

enum class ShapeMode : std::uint8_t { Replace, Overlay };

struct GridShape {
    ShapeColor color;
    float x = 0, y = 0, width = 0, height = 0; // in cells
    std::array<float, 4> radii{};              // fractions 0..1, in written order
    ShapeMode mode = ShapeMode::Replace;
};

// Why a shape or a frame is refused.
struct ShapeError {
    std::string field;
    std::string message;
    bool operator==(const ShapeError&) const = default;
};

// Most shapes one frame may carry.
inline constexpr std::size_t MAX_FRAME_SHAPES = 256;

std::expected<void, ShapeError> validate_shape(const GridShape& shape);
std::expected<std::string, ShapeError> encode_grid_shapes(std::span<const GridShape> shapes);
std::string format_shape_color(const ShapeColor& color);
// "invalid " field ": " message.
std::string format_shape_error(const ShapeError& error);
// Diagnostic form: ShapeError { field: "...", message: "..." }.
std::ostream& operator<<(std::ostream& out, const ShapeError& error);

// Whether WEXEN_GRID_SHAPES is exactly "1"; read on every call.
bool grid_shapes_enabled();

// Encodes the frame's shapes and queues them as raw bytes. A refused frame
// queues nothing and fails with the shape error's text.
Result<> write_grid_shapes(std::span<const GridShape> shapes, terminal::OutputBuffer& writer);

} // namespace wexen::picker
