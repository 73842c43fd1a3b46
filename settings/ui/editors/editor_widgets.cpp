#include "settings/ui/editors/editor_widgets.h"

#include "settings/ui/controls/app_resources.h"

namespace wexen::settings {

void SetStyleKey(QWidget* widget, const char* key) {
    ApplyStyle(*widget, FindStyle(key));
}

QLabel* NewTextLine(const QString& text, const char* styleKey, int pixelSize, QWidget* parent) {
    auto* line = new QLabel(parent);
    line->setTextFormat(Qt::PlainText);
    line->setText(text);
    if (styleKey) SetStyleKey(line, styleKey);
    if (pixelSize > 0) {
        QFont font = line->font();
        font.setPixelSize(pixelSize);
        line->setFont(font);
    }
    return line;
}

} // namespace wexen::settings
