#pragma once
// Icons for the glyph code points of the system icon font that the window
// names (U+E713 settings, U+E737 window and the rest). Each glyph is drawn
// as a small vector picture; the code point stays readable in the "glyph"
// property so that tests can check which glyph a widget shows.

#include <QColor>
#include <QIcon>
#include <QLabel>

namespace wexen::settings {

// A picture of `glyph`, `size` logical pixels square.
QIcon GlyphIcon(char32_t glyph, int size = 16, QColor color = QColor(0x1b, 0x1b, 0x1b));

// Whether a picture exists for `glyph` (others are drawn as an empty frame).
bool HasGlyphPicture(char32_t glyph);

// The FontIcon stand-in: a label showing one glyph at a font size.
class FontIcon : public QLabel {
    Q_OBJECT
    Q_PROPERTY(uint glyph READ Glyph)
public:
    explicit FontIcon(char32_t glyph, int fontSize = 16, QWidget* parent = nullptr);
    uint Glyph() const { return glyph_; }

private:
    uint glyph_;
};

} // namespace wexen::settings
