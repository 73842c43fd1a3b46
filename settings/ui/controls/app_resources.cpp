#include "settings/ui/controls/app_resources.h"

#include "settings/backend/errors.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <array>
#include <optional>

namespace wexen::settings {

namespace {

// The look behind a style key. Most looks are a palette, a font size and a
// background painted by one shared event filter: cheap for the thousands of
// cards of a page, where a style sheet would send every widget of the program
// through Qt's style-sheet engine. Only the accent button keeps a style sheet
// of its own, for its hover, pressed and disabled states.
struct Look {
    std::string_view key;
    std::optional<QColor> background;
    std::optional<QColor> text;
    int pixelSize = 0;
    QColor border;
    bool borderAround = false; // else only a top border
    int radius = 0;
    std::string_view sheet;
};

// Light look: a neutral page, white cards with a faint border, an accent button.
const std::array<Look, 6> kLooks = {{
    {"SettingsFallbackRootStyle", QColor(0xf3, 0xf3, 0xf3), {}, 0, {}, false, 0, {}},
    {"SettingsSecondaryTextStyle", {}, QColor(0x5d, 0x5d, 0x5d), 0, {}, false, 0, {}},
    {"SettingsValidationTextStyle", {}, QColor(0xc4, 0x2b, 0x1c), 12, {}, false, 0, {}},
    {"SettingsFooterStyle", QColor(0xfa, 0xfa, 0xfa), {}, 0, QColor(0xe0, 0xe0, 0xe0), false, 0, {}},
    {"SettingsCardStyle", QColor(0xff, 0xff, 0xff), {}, 0, QColor(0xe3, 0xe3, 0xe3), true, 8, {}},
    {"AccentButtonStyle", {}, {}, 0, {}, false, 0,
     "QPushButton { background-color: #005fb8; color: #ffffff; border: 1px solid #0a5aa8;"
     " border-radius: 4px; padding: 5px 12px; }\n"
     "QPushButton:hover { background-color: #1a6fc0; }\n"
     "QPushButton:pressed { background-color: #0b4f94; }\n"
     "QPushButton:disabled { background-color: #c5c5c5; color: #f5f5f5; border-color: #c5c5c5; }\n"},
}};

bool loaded = false;

const Look* FindLook(std::string_view key) {
    for (const Look& look : kLooks)
        if (look.key == key)
            return &look;
    return nullptr;
}

const Look& RequireLook(std::string_view key) {
    if (const Look* look = FindLook(key))
        return *look;
    throw InvalidOperationError("The application resources have no style named " + std::string(key) + ".");
}

// A rounded card is drawn by the style-sheet engine, for the rules of one
// hidden sample frame per window and at the size of the card, so that it looks
// exactly as a card under a style sheet; the cards themselves stay out of the
// engine.
QFrame& RoundedSample(QWidget& window, const Look& look) {
    const QString name = QStringLiteral("wexenStyleSample-") +
                         QString::fromLatin1(look.key.data(), static_cast<qsizetype>(look.key.size()));
    if (auto* sample = window.findChild<QFrame*>(name, Qt::FindDirectChildrenOnly))
        return *sample;
    auto* sample = new QFrame(&window);
    sample->setObjectName(name);
    sample->hide();
    sample->setStyleSheet(QString("QFrame { background-color: %1; border: 1px solid %2; border-radius: %3px; }")
                              .arg(look.background->name(), look.border.name())
                              .arg(look.radius));
    sample->ensurePolished();
    return *sample;
}

void PaintBackground(QWidget& widget, const Look& look) {
    QPainter painter(&widget);
    const QRect area = widget.rect();
    if (look.radius == 0) {
        painter.fillRect(area, *look.background);
        if (look.border.isValid())
            painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), look.border);
        return;
    }
    // What a styled frame paints: its background, then its frame.
    QFrame& sample = RoundedSample(*widget.window(), look);
    QStyleOption background;
    background.initFrom(&sample);
    background.rect = area;
    sample.style()->drawPrimitive(QStyle::PE_Widget, &background, &painter, &sample);
    QStyleOptionFrame frame;
    frame.initFrom(&sample);
    frame.rect = area;
    frame.frameShape = QFrame::NoFrame;
    frame.lineWidth = sample.lineWidth();
    frame.midLineWidth = sample.midLineWidth();
    sample.style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, &sample);
}

// Paints the background of every widget that wears a background look, before
// the widget paints itself.
class BackgroundPainter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto& widget = static_cast<QWidget&>(*watched);
            if (const Look* look = FindLook(widget.property(kStyleProperty).toString().toStdString());
                look && look->background)
                PaintBackground(widget, *look);
        }
        return false;
    }
};

BackgroundPainter& SharedPainter() {
    static auto* painter = new BackgroundPainter;
    return *painter;
}

void SetTextColor(QPalette& palette, const QWidget& widget, QColor color) {
    for (QPalette::ColorRole role : {QPalette::ButtonText, widget.foregroundRole(), QPalette::WindowText,
                                     QPalette::Text})
        palette.setColor(role, color);
    QColor placeholder = color;
    placeholder.setAlpha((color.alpha() + 1) / 2);
    palette.setColor(QPalette::PlaceholderText, placeholder);
}

} // namespace

void InitializeResources() { loaded = true; }

bool ResourcesLoaded() { return loaded; }

AppStyle FindStyle(std::string_view key) { return AppStyle{std::string(RequireLook(key).key)}; }

void ApplyStyle(QWidget& widget, const AppStyle& style) {
    const Look* look = &RequireLook(style.key);
    widget.setProperty(kStyleProperty, QString::fromStdString(style.key));
    if (!look->sheet.empty()) {
        // A styled background paints the button's frame once more under its
        // own, as the window's buttons have always been drawn.
        widget.setAttribute(Qt::WA_StyledBackground, true);
        widget.setStyleSheet(QString::fromUtf8(look->sheet.data(), static_cast<qsizetype>(look->sheet.size())));
        return;
    }
    // A text colour goes in the widget's own palette; a background is only
    // painted, so that the widgets inside keep their palette as they did
    // under the style sheet.
    if (look->text) {
        QPalette palette = widget.palette();
        SetTextColor(palette, widget, *look->text);
        widget.setPalette(palette);
    }
    if (look->pixelSize > 0) {
        QFont font = widget.font();
        font.setPixelSize(look->pixelSize);
        widget.setFont(font);
    }
    if (look->background) {
        // A style sheet's border counted in a frame's width, inside which the
        // frame lays out its content.
        if (look->border.isValid() && qobject_cast<QFrame*>(&widget)) {
            const int width = 1;
            widget.setContentsMargins(look->borderAround ? width : 0, width, look->borderAround ? width : 0,
                                      look->borderAround ? width : 0);
        }
        widget.setAutoFillBackground(false);
        widget.removeEventFilter(&SharedPainter());
        widget.installEventFilter(&SharedPainter());
    }
}

} // namespace wexen::settings
