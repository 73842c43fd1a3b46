/*
 * Pins down the exact text of encoded frames, the order in which bad shapes are refused, the
 * colour and error formats, and the environment switch. Two builders supply valid shapes, and the
 * cases change one or two fields of them. Expectations compare whole strings where they can, so a
 * changed separator, field order or number form fails a test. The last test alters the process
 * environment and puts the earlier state back at its end.
 */
#include "picker/grid_shapes/grid_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <vector>

namespace wexen::picker {
namespace {

GridShape row_highlight() {
    // The values follow GridShape's declaration order: colour, x, y, width, height, radii, mode.
    // Reordering those members would change what they mean here.
    return {RgbColor{38, 38, 52}, 1, 10, 75, 1, {0.45f, 0.45f, 0.45f, 0.45f}, ShapeMode::Overlay};
}

// One cell with square corners. As the width is 1, the largest whole x that still validates is
// 65534, which is also the largest in the number cases below.
GridShape unit(float x = 0) { return {ForegroundColor{}, x, 0, 1, 1, {}, ShapeMode::Replace}; }

TEST(GridShapes, EncodesOneShapeExactly) {
    GridShape shape = row_highlight();
    EXPECT_EQ(encode_grid_shapes({&shape, 1}).value(),
              "\x1b]777;wexen;1;shapes;roundrect,x=1,y=10,w=75,h=1,r=0.45:0.45:0.45:0.45,color=#262634,"
              "mode=overlay\x1b\\");
}

TEST(GridShapes, SeparatesShapesByOneBarAndSendsAnEmptyFrame) {
    std::vector<GridShape> shapes{unit(), unit(2)};
    EXPECT_EQ(encode_grid_shapes(shapes).value(),
              "\x1b]777;wexen;1;shapes;roundrect,x=0,y=0,w=1,h=1,r=0:0:0:0,color=fg,mode=replace|"
              "roundrect,x=2,y=0,w=1,h=1,r=0:0:0:0,color=fg,mode=replace\x1b\\");
    // No shapes is not an error: the frame is still sent, with nothing between prefix and
    // terminator.
    EXPECT_EQ(encode_grid_shapes({}).value(), "\x1b]777;wexen;1;shapes;\x1b\\");
}

TEST(GridShapes, FormatsNumbersWithAtMostThreeDecimals) {
    // 0.0005f is slightly above 0.0005 once widened to double, so it rounds up to 0.001, while
    // 0.0004f rounds to 0.000 and is trimmed to "0". Negative zero keeps its sign.
    const std::vector<std::pair<float, std::string>> cases = {
        {1.0f, "1"},     {0.45f, "0.45"},       {0.08f, "0.08"}, {12.5f, "12.5"},      {100.0f, "100"},
        {30 + 0.46f, "30.46"}, {-0.0f, "-0"}, {0.0005f, "0.001"}, {65534.0f, "65534"}, {0.0004f, "0"},
    };
    for (const auto& [value, text] : cases) {
        GridShape shape = unit(value);
        std::string encoded = encode_grid_shapes({&shape, 1}).value_or("refused");
        // Searching up to ",y=" makes the match cover the whole number; without it "1" would also
        // be found in "12.5". A refused shape shows up as "refused" in the failure text.
        EXPECT_NE(encoded.find("roundrect,x=" + text + ",y="), std::string::npos) << text << " in " << encoded;
    }
}

TEST(GridShapes, RefusesInvalidShapesInOrder) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        GridShape shape;
        std::string field;
    };
    // Applies one change to a fresh unit(), so no case sees the changes of another.
    auto with = [](auto change) {
        GridShape shape = unit();
        change(shape);
        return shape;
    };
    // The case with a NaN x and a zero width has two faults and expects "x", which fixes the order
    // of the checks. The two "bounds" cases use values that are each in range and fail only as a
    // sum.
    const std::vector<Case> cases = {
        {"x at the limit with width 1", with([](GridShape& s) { s.x = 65535; }), "bounds"},
        {"x past the limit", with([](GridShape& s) { s.x = 65536; }), "x"},
        {"negative y", with([](GridShape& s) { s.y = -1; }), "y"},
        {"width zero", with([](GridShape& s) { s.width = 0; }), "size"},
        {"height past the limit", with([](GridShape& s) { s.height = 70000; }), "height"},
        {"radius 1.01", with([](GridShape& s) { s.radii[2] = 1.01f; }), "radii"},
        {"NaN x before a bad width", with([](GridShape& s) { s.x = nan; s.width = 0; }), "x"},
        {"infinite x", with([](GridShape& s) { s.x = inf; }), "x"},
        {"NaN width", with([](GridShape& s) { s.width = nan; }), "width"},
        {"NaN radius", with([](GridShape& s) { s.radii[0] = nan; }), "radii"},
        {"y plus height past the limit", with([](GridShape& s) { s.y = 65000; s.height = 600; }), "bounds"},
    };
    for (const auto& c : cases) {
        auto result = validate_shape(c.shape);
        // ASSERT rather than EXPECT, because the next line reads the error, which exists only in a
        // failed result.
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().field, c.field) << c.name;
    }
    EXPECT_TRUE(validate_shape(with([](GridShape& s) { s.radii = {1, 1, 1, 1}; })));
    EXPECT_TRUE(validate_shape(with([](GridShape& s) { s.x = -0.0f; })));
    EXPECT_EQ(validate_shape(with([](GridShape& s) { s.width = 0; })).error(),
              (ShapeError{"size", "width and height must be positive"}));
    EXPECT_EQ(validate_shape(with([](GridShape& s) { s.x = 65535; })).error().message,
              "rectangle exceeds the grid range");
    EXPECT_EQ(validate_shape(with([](GridShape& s) { s.y = 65536; })).error().message,
              "must be finite and between 0 and 65535");
}

TEST(GridShapes, AllowsAtMost256ShapesPerFrame) {
    std::vector<GridShape> shapes(256, unit());
    EXPECT_TRUE(encode_grid_shapes(shapes));
    // The 257th shape is itself valid, so the count alone causes the refusal.
    shapes.push_back(unit());
    EXPECT_EQ(encode_grid_shapes(shapes).error(), (ShapeError{"shapes", "a frame may contain at most 256 shapes"}));
}

TEST(GridShapes, FormatsColorsAndErrors) {
    EXPECT_EQ(format_shape_color(ForegroundColor{}), "fg");
    EXPECT_EQ(format_shape_color(RgbColor{38, 38, 52}), "#262634");
    // Components below 16 keep their leading zero: 0 gives "00" and 10 gives "0a".
    EXPECT_EQ(format_shape_color(RgbColor{0, 10, 255}), "#000aff");
    ShapeError error{"radii", "each radius must be between 0 and 1"};
    EXPECT_EQ(format_shape_error(error), "invalid radii: each radius must be between 0 and 1");
    std::ostringstream debug;
    debug << error;
    EXPECT_EQ(debug.str(), "ShapeError { field: \"radii\", message: \"each radius must be between 0 and 1\" }");
}

TEST(GridShapes, WritesNothingForARefusedFrame) {
    terminal::OutputBuffer out;
    GridShape bad = unit();
    bad.radii[1] = 2;
    // The valid shape comes first, so its text has already been built when the second is refused;
    // the buffer must still be empty.
    std::vector<GridShape> shapes{unit(), bad};
    auto result = write_grid_shapes(shapes, out);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().chain_text(), "invalid radii: each radius must be between 0 and 1");
    EXPECT_TRUE(out.empty());

    ASSERT_TRUE(write_grid_shapes({shapes.data(), 1}, out));
    EXPECT_EQ(out.bytes(), encode_grid_shapes({shapes.data(), 1}).value());
}

TEST(GridShapes, OnlyTheExactOneTurnsShapesOn) {
    const char* saved = std::getenv("WEXEN_GRID_SHAPES");
    // Copied because the setenv calls below may invalidate the pointer that getenv returned.
    std::string restore = saved ? saved : "";
    for (const char* value : {"yes", "true", "01", " 1", "1 ", ""}) {
        ::setenv("WEXEN_GRID_SHAPES", value, 1);
        EXPECT_FALSE(grid_shapes_enabled()) << '"' << value << '"';
    }
    ::setenv("WEXEN_GRID_SHAPES", "1", 1);
    EXPECT_TRUE(grid_shapes_enabled());
    ::unsetenv("WEXEN_GRID_SHAPES");
    EXPECT_FALSE(grid_shapes_enabled());
    // If the variable was unset at the start, the unsetenv above has already restored that state.
    if (saved)
        ::setenv("WEXEN_GRID_SHAPES", restore.c_str(), 1);
}

} // namespace
} // namespace wexen::picker
