#pragma once
// The ToggleSwitch stand-in: a checkable switch with an "On" and an "Off" text.

#include <QAbstractButton>

namespace wexen::settings {

class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    bool IsOn() const { return isChecked(); }
    void SetOn(bool on) { setChecked(on); }
    void SetOnContent(const QString& text);
    void SetOffContent(const QString& text);
    QString OnContent() const { return onContent_; }
    QString OffContent() const { return offContent_; }
    // The text shown now: the on or the off content.
    QString CurrentContent() const { return isChecked() ? onContent_ : offContent_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString onContent_ = QStringLiteral("On");
    QString offContent_ = QStringLiteral("Off");
};

} // namespace wexen::settings
