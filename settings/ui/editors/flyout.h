#pragma once
// A light popup attached to a widget, opened below it and closed by a click
// elsewhere, Escape or code. Made once by its owner and reused on every open.

#include <QFrame>

namespace wexen::settings {

class Flyout : public QFrame {
public:
    explicit Flyout(QWidget* anchor);

    // Shows the flyout below its anchor, kept inside the anchor's screen.
    void Open();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* anchor_;
};

} // namespace wexen::settings
