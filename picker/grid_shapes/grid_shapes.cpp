/*
 * Checks rounded rectangles on the cell grid and turns a frame of them into one escape sequence.
 * encode_grid_shapes bounds the number of shapes, then validates and appends them one by one, and
 * returns text only if all of them pass. write_grid_shapes hands over that finished text in one
 * call, so an error at a late shape cannot leave half a sequence queued. The environment switch is
 * a separate query that encoding and writing do not consult.
 */
#include "picker/grid_shapes/grid_shapes.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>

namespace wexen::picker {
namespace {

constexpr float GRID_LIMIT = 65535.0f;

// Three decimals of the float's exact value, then trailing zeros and point cut.
void append_number(std::string& out, float value) {
    char digits[64];
    auto end = std::to_chars(digits, digits + sizeof digits, static_cast<double>(value),
                             std::chars_format::fixed, 3)
                   .ptr;
    // Three decimals are always written, so the trimming stops at the point at the latest: 100.000
    // becomes "100." and then "100", keeping its own zeros.
    while (end > digits && end[-1] == '0')
        --end;
    if (end > digits && end[-1] == '.')
        --end;
    out.append(digits, end);
}

// Negative zero passes, since -0.0f >= 0.0f holds, and is later written as "-0".
bool in_grid(float value) { return std::isfinite(value) && value >= 0.0f && value <= GRID_LIMIT; }

ShapeError error(std::string field, std::string message) { return {std::move(field), std::move(message)}; }

} // namespace

std::expected<void, ShapeError> validate_shape(const GridShape& shape) {
    constexpr const char* range = "must be finite and between 0 and 65535";
    if (!in_grid(shape.x))
        return std::unexpected(error("x", range));
    if (!in_grid(shape.y))
        return std::unexpected(error("y", range));
    if (!in_grid(shape.width))
        return std::unexpected(error("width", range));
    if (!in_grid(shape.height))
        return std::unexpected(error("height", range));
    // Negative and NaN sizes were refused above, so what fails here is a zero.
    if (!(shape.width > 0.0f && shape.height > 0.0f))
        return std::unexpected(error("size", "width and height must be positive"));
    // Each value can be in range while the far edge is not: x 65535 with width 1 ends at 65536.
    // The earlier checks ensure that the sums are of finite numbers.
    if (!(shape.x + shape.width <= GRID_LIMIT && shape.y + shape.height <= GRID_LIMIT))
        return std::unexpected(error("bounds", "rectangle exceeds the grid range"));
    for (float radius : shape.radii)
        if (!(std::isfinite(radius) && radius >= 0.0f && radius <= 1.0f))
            return std::unexpected(error("radii", "each radius must be between 0 and 1"));
    return {};
}

std::string format_shape_color(const ShapeColor& color) {
    if (std::holds_alternative<ForegroundColor>(color))
        return "fg";
    const auto& rgb = std::get<RgbColor>(color);
    constexpr char hex[] = "0123456789abcdef";
    std::string text = "#";
    for (std::uint8_t component : {rgb.red, rgb.green, rgb.blue}) {
        // High half first, two digits per component: 38 is 0x26 and gives "26", 10 gives "0a".
        text += hex[component >> 4];
        text += hex[component & 15];
    }
    return text;
}

std::expected<std::string, ShapeError> encode_grid_shapes(std::span<const GridShape> shapes) {
    if (shapes.size() > MAX_FRAME_SHAPES)
        return std::unexpected(error("shapes", "a frame may contain at most 256 shapes"));
    std::string text;
    text.reserve(128);
    text += "\x1b]777;wexen;1;shapes;";
    bool first = true;
    // An empty span skips the loop and yields the prefix and terminator alone, which is a valid
    // frame.
    for (const GridShape& shape : shapes) {
        if (!first)
            text += '|';
        first = false;
        if (auto valid = validate_shape(shape); !valid)
            return std::unexpected(valid.error());
        text += "roundrect,x=";
        append_number(text, shape.x);
        text += ",y=";
        append_number(text, shape.y);
        text += ",w=";
        append_number(text, shape.width);
        text += ",h=";
        append_number(text, shape.height);
        text += ",r=";
        for (std::size_t i = 0; i < shape.radii.size(); ++i) {
            if (i > 0)
                text += ':';
            append_number(text, shape.radii[i]);
        }
        text += ",color=";
        text += format_shape_color(shape.color);
        text += shape.mode == ShapeMode::Replace ? ",mode=replace" : ",mode=overlay";
    }
    text += "\x1b\\";
    return text;
}

std::string format_shape_error(const ShapeError& error) { return "invalid " + error.field + ": " + error.message; }

std::ostream& operator<<(std::ostream& out, const ShapeError& error) {
    return out << "ShapeError { field: \"" << error.field << "\", message: \"" << error.message << "\" }";
}

bool grid_shapes_enabled() {
    const char* value = std::getenv("WEXEN_GRID_SHAPES");
    // getenv returns null for an unset variable, and a string_view must not be built from null.
    return value != nullptr && std::string_view(value) == "1";
}

Result<> write_grid_shapes(std::span<const GridShape> shapes, terminal::OutputBuffer& writer) {
    auto text = encode_grid_shapes(shapes);
    if (!text)
        return fail(format_shape_error(text.error()));
    writer.raw(*text);
    return {};
}

} // namespace wexen::picker
