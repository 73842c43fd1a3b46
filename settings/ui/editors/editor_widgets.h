#pragma once
// Small pieces that every field editor uses: the style key property, plain-text
// lines, and text conversion between the records (UTF-8) and Qt.

#include <QLabel>
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

#include "settings/backend/records.h"

namespace wexen::settings {

// Gives a widget the look of an application style
// ("SettingsSecondaryTextStyle", "SettingsValidationTextStyle", ...); the
// dynamic property "wexenStyle" holds the key.
void SetStyleKey(QWidget* widget, const char* key);

// A line of text that is never read as markup (texts come from the backend and
// the user), in the given style and, when pixelSize > 0, font size.
QLabel* NewTextLine(const QString& text, const char* styleKey, int pixelSize, QWidget* parent);

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline QString ToQString(const std::string& text) { return ToQString(std::string_view(text)); }
inline QString ToQString(const char* text) { return ToQString(std::string_view(text)); }
// An absent text shows as the empty text.
inline QString ToQString(const NullableText& text) { return text ? ToQString(*text) : QString(); }
inline std::string ToUtf8(const QString& text) { return text.toStdString(); }

} // namespace wexen::settings
