#include "settings/ui/controls/app_resources.h"

#include "settings/backend/errors.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

#include <array>

namespace wexen::settings {

namespace {

struct StyleRule {
    std::string_view key;
    std::string_view body;
};

// Light look: a neutral page, white cards with a faint border, an accent button.
constexpr std::array<StyleRule, 6> kRules = {{
    {"SettingsFallbackRootStyle", "background-color: #f3f3f3;"},
    {"SettingsSecondaryTextStyle", "color: #5d5d5d;"},
    {"SettingsValidationTextStyle", "color: #c42b1c; font-size: 12px;"},
    {"SettingsFooterStyle", "background-color: #fafafa; border: 0px solid #e0e0e0;"
                            " border-top-width: 1px;"},
    {"SettingsCardStyle", "background-color: #ffffff; border: 1px solid #e3e3e3;"
                          " border-radius: 8px;"},
    {"AccentButtonStyle", "background-color: #005fb8; color: #ffffff; border: 1px solid #0a5aa8;"
                          " border-radius: 4px; padding: 5px 12px;"},
}};

// States of the accent button that a single rule cannot express.
constexpr std::string_view kExtraRules =
    "QPushButton[wexenStyle=\"AccentButtonStyle\"]:hover { background-color: #1a6fc0; }\n"
    "QPushButton[wexenStyle=\"AccentButtonStyle\"]:pressed { background-color: #0b4f94; }\n"
    "QPushButton[wexenStyle=\"AccentButtonStyle\"]:disabled { background-color: #c5c5c5;"
    " color: #f5f5f5; border-color: #c5c5c5; }\n";

bool loaded = false;

QString StyleSheet() {
    std::string sheet;
    for (const StyleRule& rule : kRules) {
        sheet += "*[wexenStyle=\"";
        sheet += rule.key;
        sheet += "\"] { ";
        sheet += rule.body;
        sheet += " }\n";
    }
    sheet += kExtraRules;
    return QString::fromStdString(sheet);
}

} // namespace

void InitializeResources() {
    if (loaded)
        return;
    qApp->setStyleSheet(StyleSheet());
    loaded = true;
}

bool ResourcesLoaded() { return loaded; }

AppStyle FindStyle(std::string_view key) {
    for (const StyleRule& rule : kRules)
        if (rule.key == key)
            return AppStyle{std::string(key)};
    throw InvalidOperationError("The application resources have no style named " +
                                std::string(key) + ".");
}

void ApplyStyle(QWidget& widget, const AppStyle& style) {
    widget.setProperty(kStyleProperty, QString::fromStdString(style.key));
    widget.setAttribute(Qt::WA_StyledBackground, true);
    // A widget not polished yet takes the style with its first polish.
    if (widget.testAttribute(Qt::WA_WState_Polished)) {
        widget.style()->unpolish(&widget);
        widget.style()->polish(&widget);
    }
}

} // namespace wexen::settings
