#include "settings/ui/controls/busy_indicator.h"

#include <QPainter>

namespace wexen::settings {

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 12) % 360;
        update();
    });
}

void BusyIndicator::SetActive(bool active) {
    active_ = active;
    UpdateTimer();
    update();
}

// The arc turns only while it can be seen.
void BusyIndicator::UpdateTimer() {
    if (active_ && isVisible())
        timer_.start();
    else
        timer_.stop();
}

void BusyIndicator::showEvent(QShowEvent*) { UpdateTimer(); }
void BusyIndicator::hideEvent(QHideEvent*) { UpdateTimer(); }

void BusyIndicator::paintEvent(QPaintEvent*) {
    if (!active_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height()) - 4;
    const QRectF ring((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    p.setPen(QPen(QColor(0x00, 0x5f, 0xb8), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(ring, -angle_ * 16, 100 * 16);
}

} // namespace wexen::settings
