#pragma once
// The slider of a numeric editor. Qt's slider counts whole positions, and
// that position is what assistive technology would read (16 for a font size
// of 14); this slider reports the field's number as the editor's text box
// shows it, and takes a number set from there.

#include "settings/ui/editors/slider_scale.h"

#include <QSlider>
#include <QString>

namespace wexen::settings {

class NumberSlider : public QSlider {
public:
    NumberSlider(const SliderScale& scale, QWidget* parent = nullptr);

    // The number that the editor shows, as a value and as its text: the
    // slider moves to its position and reports it from now on.
    void ShowNumber(double value, const QString& text);

    const SliderScale& Scale() const { return scale_; }
    double Number() const { return number_; }
    const QString& NumberText() const { return numberText_; }

private:
    const SliderScale scale_;
    double number_;
    QString numberText_;
};

} // namespace wexen::settings
