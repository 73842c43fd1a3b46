#include "settings/ui/appearance/theme_box.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace wexen::settings {

ThemeBox::ThemeBox(Picture picture, QWidget* parent) : QComboBox(parent), picture_(std::move(picture)) {
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) { ShowSelected(index); });
}

void ThemeBox::ShowSelected(int index) {
    delete selected_.data();
    selected_ = index >= 0 && picture_ ? picture_(index) : nullptr;
    if (!selected_)
        return;
    selected_->setParent(this);
    selected_->setObjectName(QStringLiteral("SelectedTheme"));
    // Clicks on the picture open the drop-down as clicks on the text would.
    selected_->setAttribute(Qt::WA_TransparentForMouseEvents);
    PlacePicture();
    selected_->show();
    updateGeometry();
}

void ThemeBox::PlacePicture() {
    if (!selected_)
        return;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int height = std::min(field.height(), selected_->sizeHint().height());
    selected_->setGeometry(field.left(), field.top() + (field.height() - height) / 2, field.width(), height);
}

void ThemeBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    PlacePicture();
}

QSize ThemeBox::WithPicture(QSize size) const {
    if (!selected_)
        return size;
    // Room for the picture in the field, plus the frame the style draws.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int frame = height() - field.height();
    size.setHeight(std::max(size.height(), selected_->sizeHint().height() + std::max(frame, 4)));
    return size;
}

QSize ThemeBox::sizeHint() const { return WithPicture(QComboBox::sizeHint()); }
QSize ThemeBox::minimumSizeHint() const { return WithPicture(QComboBox::minimumSizeHint()); }

void ThemeBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (selected_)
        return; // the picture stands where the text would be
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace wexen::settings
