#pragma once
// A flag that is set for a scope and cleared when the scope ends, however it
// ends: the flags that keep change handlers from acting on changes made in
// code.

namespace wexen::settings {

class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

} // namespace wexen::settings
