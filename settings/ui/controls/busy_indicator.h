#pragma once
// The ProgressRing stand-in: a turning arc while active.

#include <QTimer>
#include <QWidget>

namespace wexen::settings {

class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget* parent = nullptr);

    void SetActive(bool active);
    bool IsActive() const { return active_; }
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateTimer();

    QTimer timer_;
    int angle_ = 0;
    bool active_ = false;
};

} // namespace wexen::settings
