/*
 * Paints a two-state switch with its current text to the left of the track. The checked state,
 * toggling and clicks come from QAbstractButton; this code adds the size and the drawing. Both
 * texts feed the size hint, while painting shows just the one for the current state.
 */
#include "settings/ui/controls/toggle_switch.h"

#include <QPainter>

namespace wexen::settings {

namespace {
constexpr int kTrackWidth = 40;
constexpr int kTrackHeight = 20;
constexpr int kGap = 12;
} // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    // Without this, setChecked() has no effect and SetOn() could not switch anything.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToggleSwitch::SetOnContent(const QString& text) {
    onContent_ = text;
    // The size hint depends on the text, so the layout is told; update() repaints even if the size
    // stays the same.
    updateGeometry();
    update();
}

void ToggleSwitch::SetOffContent(const QString& text) {
    offContent_ = text;
    updateGeometry();
    update();
}

// Measured with the wider text, so toggling does not change the hint. With texts 20 and 24 wide
// and a font height of 16, it is 24 + 12 + 40 = 76 by 20 + 8 = 28.
QSize ToggleSwitch::sizeHint() const {
    const QFontMetrics metrics(font());
    const int text = std::max(metrics.horizontalAdvance(onContent_),
                              metrics.horizontalAdvance(offContent_));
    return {text + kGap + kTrackWidth, std::max(kTrackHeight, metrics.height()) + 8};
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const QColor accent = isEnabled() ? QColor(0x00, 0x5f, 0xb8) : QColor(0xc5, 0xc5, 0xc5);
    const QColor outline = isEnabled() ? QColor(0x61, 0x61, 0x61) : QColor(0xc5, 0xc5, 0xc5);

    // Content text on the left, the switch on the right, as the card aligns it.
    const QRectF track(width() - kTrackWidth - 1, (height() - kTrackHeight) / 2.0,
                       kTrackWidth, kTrackHeight);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                             QPalette::WindowText));
    p.drawText(QRectF(0, 0, track.left() - kGap, height()), Qt::AlignRight | Qt::AlignVCenter,
               CurrentContent());

    p.setPen(on ? QPen(accent, 1) : QPen(outline, 1));
    p.setBrush(on ? QBrush(accent) : QBrush(Qt::transparent));
    p.drawRoundedRect(track, kTrackHeight / 2.0, kTrackHeight / 2.0);
    const double thumb = kTrackHeight - 8;
    // The thumb is 12 wide with a gap of 4 on its side. For a track from 0 to 40 it starts at 40 -
    // 4 - 12 = 24 when on and at 4 when off.
    const double x = on ? track.right() - 4 - thumb : track.left() + 4;
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(Qt::white) : outline);
    p.drawEllipse(QRectF(x, track.top() + 4, thumb, thumb));
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-2, -2, 2, 2), kTrackHeight / 2.0 + 2,
                          kTrackHeight / 2.0 + 2);
    }
}

} // namespace wexen::settings
