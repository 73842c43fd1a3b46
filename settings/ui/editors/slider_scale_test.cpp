#include "settings/ui/editors/slider_scale.h"

#include <gtest/gtest.h>

#include <limits>

using wexen::settings::SliderScale;

namespace {

TEST(SliderScale, PositionsAreWholeStepsFromTheMinimum) {
    SliderScale scale(0.5, 3, 0.1); // 25 steps up to rounding
    EXPECT_EQ(scale.LastPosition(), 25);
    EXPECT_DOUBLE_EQ(scale.ValueAt(0), 0.5);
    EXPECT_DOUBLE_EQ(scale.ValueAt(25), 3);
    EXPECT_EQ(scale.PositionOf(0.8), 3);
    EXPECT_EQ(scale.PositionOf(0.84), 3);
    EXPECT_EQ(scale.PositionOf(-4), 0);
    EXPECT_EQ(scale.PositionOf(99), 25);
}

TEST(SliderScale, ARangeThatIsNoWholeNumberOfStepsEndsOnTheMaximum) {
    SliderScale scale(0, 1, 0.3); // 0, 0.3, 0.6, 0.9, then 1
    EXPECT_EQ(scale.LastPosition(), 4);
    EXPECT_DOUBLE_EQ(scale.ValueAt(3), 0.9);
    EXPECT_DOUBLE_EQ(scale.ValueAt(4), 1);
    EXPECT_EQ(scale.PositionOf(0.94), 3);
    EXPECT_EQ(scale.PositionOf(0.97), 4);
}

TEST(SliderScale, TooManyStepsAreSpreadEvenlyOverTheRange) {
    SliderScale scale(0, 1e300, 1e-300);
    EXPECT_EQ(scale.LastPosition(), 1'000'000'000);
    EXPECT_DOUBLE_EQ(scale.ValueAt(scale.LastPosition()), 1e300);
    EXPECT_EQ(scale.PositionOf(5e299), 500'000'000);

    const double most = std::numeric_limits<double>::max(); // the span itself is not finite
    SliderScale widest(-most, most, 1);
    EXPECT_EQ(widest.ValueAt(0), -most);
    EXPECT_EQ(widest.ValueAt(widest.LastPosition()), most);
    EXPECT_DOUBLE_EQ(widest.ValueAt(widest.LastPosition() / 2), 0);
    EXPECT_EQ(widest.PositionOf(0), 500'000'000);
}

} // namespace
