#include "settings/ui/editors/slider_scale.h"

#include <algorithm>
#include <cmath>

namespace wexen::settings {
namespace {
// More positions than this make no slider a hand can move; the positions are
// then spread evenly over the range instead.
constexpr int kMostSteps = 1'000'000'000;
// Tolerance for ranges that are a whole number of steps up to rounding, such
// as 0.5 to 3 in steps of 0.1.
constexpr double kSlack = 1e-7;
} // namespace

SliderScale::SliderScale(double minimum, double maximum, double step)
    : minimum_(minimum), maximum_(maximum), step_(step) {
    double steps = (maximum - minimum) / step;
    if (!(steps <= kMostSteps)) { // also a span too wide for a double
        spread_ = true;
        steps_ = last_ = kMostSteps;
        return;
    }
    steps_ = static_cast<int>(std::floor(steps + kSlack));
    last_ = steps - steps_ > kSlack ? steps_ + 1 : steps_;
}

double SliderScale::ValueAt(int position) const {
    position = std::clamp(position, 0, last_);
    if (spread_) return std::lerp(minimum_, maximum_, static_cast<double>(position) / last_);
    if (position > steps_) return maximum_;
    return std::min(minimum_ + position * step_, maximum_);
}

int SliderScale::PositionOf(double value) const {
    if (!(value > minimum_)) return 0;
    if (value >= maximum_) return last_;
    if (spread_) { // halves keep the differences finite
        double share = (value / 2 - minimum_ / 2) / (maximum_ / 2 - minimum_ / 2);
        return static_cast<int>(std::llround(share * last_));
    }
    int position = static_cast<int>(std::min(std::llround((value - minimum_) / step_),
                                             static_cast<long long>(steps_)));
    // Between the last whole step and Maximum, take whichever is nearer.
    if (last_ > steps_ && position == steps_ && maximum_ - value < value - ValueAt(steps_))
        return last_;
    return position;
}

} // namespace wexen::settings
