#include "settings/ui/controls/plain_text.h"

#include <QTextDocument>

namespace wexen::settings {

QString PlainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    return "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

} // namespace wexen::settings
