#include "settings/ui/appearance/appearance_widgets.h"

#include <QPainter>
#include <cmath>
#include <QToolButton>
#include <QVBoxLayout>

namespace wexen::settings {

QLabel* NewPlainText(const QString& text, int pixelSize, bool semiBold) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    if (pixelSize > 0 || semiBold) {
        QFont font = label->font();
        if (pixelSize > 0)
            font.setPixelSize(pixelSize);
        if (semiBold)
            font.setWeight(QFont::DemiBold);
        label->setFont(font);
    }
    return label;
}

ColorBlock::ColorBlock(QColor color, int cornerRadius, QWidget* parent)
    : QWidget(parent), color_(color), radius_(cornerRadius) {}

void ColorBlock::SetColor(QColor color) {
    color_ = color;
    update();
}

void ColorBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawRoundedRect(rect(), radius_, radius_);
}

Expander::Expander(const QString& header, QWidget* content, QWidget* parent)
    : QWidget(parent), header_(new QToolButton(this)), content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    header_->setText(header);
    header_->setCheckable(true);
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header_->setAccessibleName(header);
    layout->addWidget(header_);
    layout->addWidget(content_);
    QObject::connect(header_, &QToolButton::toggled, this, [this](bool expanded) { SetExpanded(expanded); });
    SetExpanded(false);
}

bool Expander::IsExpanded() const { return header_->isChecked(); }

void Expander::SetExpanded(bool expanded) {
    header_->setChecked(expanded);
    header_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    content_->setVisible(expanded);
}

} // namespace wexen::settings

namespace wexen::settings {

PreviewImage::PreviewImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void PreviewImage::SetLogicalHeight(float height) {
    logicalHeight_ = height;
    updateGeometry();
}

QSize PreviewImage::sizeHint() const {
    return {QLabel::sizeHint().width(), static_cast<int>(std::ceil(logicalHeight_))};
}

} // namespace wexen::settings
