#pragma once
// The positions of a stepped slider over a numeric range. Qt's slider counts
// whole positions, so position k stands for Minimum + k * Step; when the range
// is not a whole number of steps, one last position stands for Maximum. A step
// too fine for a slider (over a billion positions) gives evenly spread positions.

namespace wexen::settings {

class SliderScale {
public:
    // Expects finite limits with minimum < maximum and a finite step > 0.
    SliderScale(double minimum, double maximum, double step);

    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    double Step() const { return step_; }
    int LastPosition() const { return last_; }
    double ValueAt(int position) const;
    // The position nearest to a value, clamped to the range.
    int PositionOf(double value) const;

private:
    double minimum_;
    double maximum_;
    double step_;
    int steps_ = 0;       // whole steps that fit in the range
    int last_ = 0;        // steps_, or steps_ + 1 with a position for Maximum
    bool spread_ = false; // too many steps: positions spread evenly instead
};

} // namespace wexen::settings
