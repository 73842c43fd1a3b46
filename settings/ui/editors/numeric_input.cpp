#include "settings/ui/editors/numeric_input.h"

#include <QVBoxLayout>

#include <cmath>

#include "settings/backend/errors.h"
#include "settings/ui/editors/editor_widgets.h"
#include "settings/ui/editors/invariant_text.h"

namespace wexen::settings {
namespace {

const NumericRange& UsableRange(const SettingsField& field) {
    if (!field.Range) throw InvalidDataError("Missing numeric limits for " + field.Id() + ".");
    const NumericRange& range = *field.Range;
    bool usable = std::isfinite(range.Minimum) && std::isfinite(range.Maximum) &&
                  range.Minimum < range.Maximum && std::isfinite(range.Step) && range.Step > 0;
    if (!usable) throw InvalidDataError("Invalid numeric limits for " + field.Id() + ".");
    return range;
}

bool IsInteger(const SettingsField& field) {
    return field.Kind && field.Kind->Type == "integer";
}

} // namespace

NumericInput::NumericInput(EditorHost& host, std::shared_ptr<SettingsField> field, const QString& label,
                           QWidget* parent)
    : QWidget(parent), host_(host), field_(std::move(field)), range_(UsableRange(*field_)),
      integer_(IsInteger(*field_)) {
    const QString id = ToQString(field_->Id());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    textBox_ = new QLineEdit(this);
    textBox_->setText(ToQString(field_->Input));
    textBox_->setObjectName(id);
    textBox_->setAccessibleName(label);
    textBox_->setAccessibleDescription(ToQString(field_->Help));
    layout->addWidget(textBox_);

    if (range_.Slider) {
        slider_ = new NumberSlider(SliderScale(range_.Minimum, range_.Maximum, range_.Step), this);
        slider_->setSingleStep(1);
        slider_->setPageStep(std::max(1, slider_->Scale().LastPosition() / 10));
        slider_->setTickInterval(1);
        slider_->setValue(0); // Minimum until the first validation moves it
        slider_->setObjectName(id + ".Slider");
        slider_->setAccessibleName(label + " slider");
        layout->addWidget(slider_);
        connect(slider_, &QSlider::valueChanged, this, [this](int position) {
            RunHandler(host_, [&] { OnSliderChanged(position); });
        });
    }

    rangeLine_ = NewTextLine(ToQString(FormatGeneral(range_.Minimum) + " - " + FormatGeneral(range_.Maximum)),
                             "SettingsSecondaryTextStyle", 12, this);
    layout->addWidget(rangeLine_);

    validationLine_ = NewTextLine(QString(), "SettingsValidationTextStyle", 12, this);
    validationLine_->setWordWrap(true);
    validationLine_->setObjectName(id + ".Validation");
    validationLine_->hide();
    layout->addWidget(validationLine_);

    connect(textBox_, &QLineEdit::textChanged, this, [this] { RunHandler(host_, [&] { OnTextChanged(); }); });
    Validate(); // a stored value out of range shows its message at once
}

void NumericInput::Validate() {
    const std::string text = ToUtf8(textBox_->text());
    auto value = ReadNumber(text);
    bool valid = value && *value >= range_.Minimum && *value <= range_.Maximum &&
                 (!integer_ || ReadWholeNumber(text));
    if (!valid) {
        validationLine_->setText(QStringLiteral("Enter ") + (integer_ ? "a whole number" : "a number") +
                                 " from " + rangeLine_->text() + ".");
        validationLine_->show();
        return; // the slider keeps its position
    }
    validationLine_->setText(QString());
    validationLine_->hide();
    if (slider_) {
        struct Syncing {
            bool& flag;
            explicit Syncing(bool& f) : flag(f) { flag = true; }
            ~Syncing() { flag = false; }
        } syncing(syncing_);
        slider_->ShowNumber(*value, textBox_->text());
    }
}

void NumericInput::OnTextChanged() {
    Validate();
    host_.UpdateField(*field_, ToUtf8(textBox_->text()));
}

void NumericInput::OnSliderChanged(int position) {
    if (syncing_) return;
    double value = slider_->Scale().ValueAt(position);
    textBox_->setText(ToQString(FormatRounded(value, integer_ ? 0 : 3)));
}

QWidget* CreateNumericInput(EditorHost& host, std::shared_ptr<SettingsField> field, const QString& label) {
    return new NumericInput(host, std::move(field), label);
}

} // namespace wexen::settings
