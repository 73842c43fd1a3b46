#include "settings/ui/editors/number_slider.h"

#include "settings/ui/editors/invariant_text.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace wexen::settings {

namespace {

// What assistive technology reads of a NumberSlider: the number, its range
// and step; a value it sets moves the slider to that number's position.
class NumberSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit NumberSliderAccessible(NumberSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Value ? Slider().NumberText() : QAccessibleWidget::text(type);
    }
    QVariant currentValue() const override { return Slider().Number(); }
    void setCurrentValue(const QVariant& value) override {
        Slider().setValue(Slider().Scale().PositionOf(value.toDouble()));
    }
    QVariant maximumValue() const override { return Slider().Scale().Maximum(); }
    QVariant minimumValue() const override { return Slider().Scale().Minimum(); }
    QVariant minimumStepSize() const override { return Slider().Scale().Step(); }

private:
    NumberSlider& Slider() const { return *static_cast<NumberSlider*>(widget()); }
};

// Consulted before Qt's own factory, which would make a QSlider's interface.
QAccessibleInterface* CreateAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QSlider"))
        if (auto* slider = dynamic_cast<NumberSlider*>(object))
            return new NumberSliderAccessible(slider);
    return nullptr;
}

} // namespace

NumberSlider::NumberSlider(const SliderScale& scale, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), scale_(scale), number_(scale.Minimum()),
      numberText_(QString::fromStdString(FormatGeneral(scale.Minimum()))) {
    static const bool factoryInstalled = (QAccessible::installFactory(CreateAccessible), true);
    (void)factoryInstalled;
    setRange(0, scale_.LastPosition());
}

void NumberSlider::ShowNumber(double value, const QString& text) {
    const bool changed = text != numberText_;
    number_ = value;
    numberText_ = text;
    const int position = scale_.PositionOf(value);
    if (position != this->value()) {
        setValue(position); // tells assistive technology itself
    } else if (changed) {
        QAccessibleValueChangeEvent event(this, value);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace wexen::settings
