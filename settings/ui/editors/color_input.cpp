#include "settings/ui/editors/color_input.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

#include "settings/backend/errors.h"
#include "settings/ui/editors/editor_widgets.h"
#include "settings/ui/editors/invariant_text.h"

namespace wexen::settings {

QColor ParseColor(std::string_view text) {
    auto color = ReadColorText(text);
    if (!color) throw InvalidDataError("Invalid RGB color: " + std::string(text) + ".");
    return QColor(color->red, color->green, color->blue);
}

// A 24 by 24 rounded square filled with a colour; it paints the colour itself
// so that the style sheet's card look (the frame) cannot cover it.
class ColorSwatch : public QWidget {
public:
    explicit ColorSwatch(QWidget* parent) : QWidget(parent) {
        setFixedSize(24, 24);
        SetStyleKey(this, "SettingsCardStyle");
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void SetColor(QColor color) {
        color_ = color;
        update();
    }
    QColor Color() const { return color_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.setBrush(color_.alpha() ? QBrush(color_) : QBrush(Qt::NoBrush));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    QColor color_ = Qt::transparent;
};

ColorInput::ColorInput(EditorHost& host, std::shared_ptr<SettingsField> field, const QString& label,
                       QWidget* parent)
    : QPushButton(parent), host_(host), field_(std::move(field)) {
    const QString id = ToQString(field_->Id());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* content = new QHBoxLayout(this);
    content->setContentsMargins(10, 4, 10, 4);
    content->setSpacing(10);
    swatch_ = new ColorSwatch(this);
    content->addWidget(swatch_);
    text_ = NewTextLine(QString(), nullptr, 0, this);
    text_->setAttribute(Qt::WA_TransparentForMouseEvents);
    content->addWidget(text_, 1, Qt::AlignVCenter);
    Refresh(); // a stored text that is not a colour stops the card here

    flyout_ = new Flyout(this);
    auto* panel = new QVBoxLayout(flyout_);
    panel->setSpacing(12);
    picker_ = new QColorDialog(flyout_);
    picker_->setWindowFlags(Qt::Widget);
    picker_->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog); // no alpha channel
    picker_->setObjectName(id + ".ColorPicker");
    picker_->setAccessibleName(label + " color");
    panel->addWidget(picker_);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    auto addButton = [&](const char* text, const QString& objectName) {
        auto* button = new QPushButton(QString::fromLatin1(text), flyout_);
        button->setObjectName(objectName);
        buttons->addWidget(button);
        return button;
    };
    auto* apply = addButton("Use color", id + ".ApplyColor");
    SetStyleKey(apply, "AccentButtonStyle");
    auto* useDefault = addButton("Use default", id + ".UseDefault");
    auto* cancel = addButton("Cancel", id + ".CancelColor");
    buttons->addStretch(1);
    panel->addLayout(buttons);

    connect(this, &QPushButton::clicked, this, [this] { RunHandler(host_, [&] { OpenFlyout(); }); });
    connect(apply, &QPushButton::clicked, this, [this] { RunHandler(host_, [&] { Apply(); }); });
    connect(useDefault, &QPushButton::clicked, this, [this] { RunHandler(host_, [&] { UseDefault(); }); });
    connect(cancel, &QPushButton::clicked, flyout_, &QWidget::hide);
    // Escape inside the picker ends its dialog part; that closes the flyout,
    // writes nothing, and the picker is shown again for the next open.
    connect(picker_, &QDialog::finished, this, [this] {
        picker_->setVisible(true);
        flyout_->hide();
    });
}

QColor ColorInput::SwatchColor() const { return swatch_->Color(); }

void ColorInput::Refresh() {
    const std::string input = field_->Input.value_or("");
    text_->setText(input.empty() ? QStringLiteral("Theme/default") : ToQString(input));
    swatch_->SetColor(input.empty() ? QColor(Qt::transparent) : ParseColor(input));
}

void ColorInput::OpenFlyout() {
    const std::string input = field_->Input.value_or("");
    picker_->setCurrentColor(input.empty() ? QColor(Qt::white) : ParseColor(input));
    picker_->setVisible(true);
    flyout_->Open();
}

void ColorInput::Apply() {
    QColor color = picker_->currentColor();
    host_.UpdateField(*field_, FormatColorText({static_cast<std::uint8_t>(color.red()),
                                                static_cast<std::uint8_t>(color.green()),
                                                static_cast<std::uint8_t>(color.blue())}));
    Refresh();
    flyout_->hide();
}

void ColorInput::UseDefault() {
    host_.UpdateField(*field_, std::string());
    Refresh();
    flyout_->hide();
}

QWidget* CreateColorInput(EditorHost& host, std::shared_ptr<SettingsField> field, const QString& label) {
    return new ColorInput(host, std::move(field), label);
}

} // namespace wexen::settings
