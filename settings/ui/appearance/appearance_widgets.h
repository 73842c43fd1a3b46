#pragma once
// The small widgets of the appearance card: plain text lines, a rounded block
// of one colour, an expander and the preview picture.

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

class QToolButton;

namespace wexen::settings {

// List and combo rows carry their automation id in this item data role, and
// their tag (what the row stands for) in Qt::UserRole.
inline constexpr int kRowAutomationIdRole = Qt::UserRole + 1;

// A text line never read as markup, `pixelSize` > 0 sets the font size.
QLabel* NewPlainText(const QString& text, int pixelSize = 0, bool semiBold = false);

// A rounded rectangle of one opaque colour; may hold a layout of children.
class ColorBlock : public QWidget {
public:
    ColorBlock(QColor color, int cornerRadius, QWidget* parent = nullptr);
    QColor Color() const { return color_; }
    void SetColor(QColor color);
    int CornerRadius() const { return radius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    int radius_;
};

// A header button that shows or hides its content below it.
class Expander : public QWidget {
public:
    Expander(const QString& header, QWidget* content, QWidget* parent = nullptr);
    bool IsExpanded() const;
    void SetExpanded(bool expanded);
    QToolButton* Header() const { return header_; }
    QWidget* Content() const { return content_; }

private:
    QToolButton* header_;
    QWidget* content_;
};

} // namespace wexen::settings

namespace wexen::settings {

// The preview picture: a pixmap shown at its logical size from the top left,
// that a smaller frame crops instead of growing for it.
class PreviewImage : public QLabel {
public:
    explicit PreviewImage(QWidget* parent = nullptr);
    // The height the picture wants, in logical pixels.
    float LogicalHeight() const { return logicalHeight_; }
    void SetLogicalHeight(float height);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

private:
    float logicalHeight_ = 128;
};

} // namespace wexen::settings
