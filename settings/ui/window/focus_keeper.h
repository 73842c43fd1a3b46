#pragma once
// The keyboard focus across a stretch in which the window disables its
// content (an operation runs, a question is open). Qt takes the focus from
// a widget that it disables and does not give it back; without this, the
// first arrow key in the navigation pane changes the section and the second
// goes nowhere.

#include <QPointer>
#include <QWidget>

#include <functional>

namespace wexen::settings {

class FocusKeeper {
public:
    explicit FocusKeeper(QWidget& window) : window_(window) {}

    // Runs `change`, which leaves the window's content enabled or not. When
    // it disables the content, the widget with the focus is remembered; when
    // it enables it again, that widget gets the focus back if it is enabled
    // and shown in the window, unless the person has moved the focus since.
    void Apply(bool contentEnabled, const std::function<void()>& change);

private:
    QWidget& window_;
    bool contentEnabled_ = true;
    QPointer<QWidget> focused_; // had the focus when the content was disabled
    QPointer<QWidget> parked_;  // where Qt moved it then (null: nowhere)
};

} // namespace wexen::settings
