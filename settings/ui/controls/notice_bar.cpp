/*
 * Shows a notice strip with a severity mark, a title, a message and a close button. The
 * constructor builds the widgets, applies the informational look and leaves the bar hidden until
 * SetOpen(true). A severity change takes its colors and mark from one lookup and turns them into
 * style sheets. Title and message are held only by their labels, so the getters read back what is
 * displayed.
 */
#include "settings/ui/controls/notice_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace wexen::settings {

namespace {

struct SeverityLook {
    const char* name;
    const char* background;
    const char* border;
    const char* mark;
    const char* markColor;
};

// Informational leaves the switch for the final return, which also serves a value outside the
// enum, so a look always comes back.
SeverityLook Look(NoticeSeverity severity) {
    switch (severity) {
    case NoticeSeverity::Success:
        return {"Success", "#dff6dd", "#c6e7c2", "\u2714", "#0f7b0f"};
    case NoticeSeverity::Warning:
        return {"Warning", "#fff4ce", "#f1dfa5", "!", "#9d5d00"};
    case NoticeSeverity::Error:
        return {"Error", "#fde7e9", "#f4c4c9", "\u2716", "#c42b1c"};
    case NoticeSeverity::Informational:
        break;
    }
    return {"Informational", "#f0f4f9", "#d8e1ec", "i", "#005fb8"};
}

QLabel* PlainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

NoticeBar::NoticeBar(QWidget* parent) : QFrame(parent) {
    icon_ = new QLabel(this);
    icon_->setObjectName("SeverityIcon");
    icon_->setTextFormat(Qt::PlainText);
    icon_->setAlignment(Qt::AlignCenter);
    icon_->setFixedSize(20, 20);

    title_ = PlainLabel(this);
    title_->setObjectName("NoticeTitle");
    QFont bold = title_->font();
    bold.setWeight(QFont::DemiBold);
    title_->setFont(bold);

    message_ = PlainLabel(this);
    message_->setObjectName("NoticeMessage");
    message_->setWordWrap(true);

    close_ = new QToolButton(this);
    close_->setObjectName("CloseButton");
    close_->setAccessibleName("Close");
    close_->setText("\u2715");
    close_->setAutoRaise(true);
    // The bar closes before the signal goes out, so a connected slot already finds IsOpen() false.
    // Code that calls SetOpen(false) itself emits nothing.
    connect(close_, &QToolButton::clicked, this, [this] {
        SetOpen(false);
        emit Closed();
    });

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title_);
    texts->addWidget(message_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 8, 10);
    row->setSpacing(12);
    row->addWidget(icon_, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(close_, 0, Qt::AlignTop);

    SetSeverity(NoticeSeverity::Informational);
    // Hidden explicitly, because otherwise the bar would appear together with its parent.
    setVisible(false);
}

void NoticeBar::SetTitle(const QString& title) { title_->setText(title); }
void NoticeBar::SetMessage(const QString& message) { message_->setText(message); }
QString NoticeBar::Title() const { return title_->text(); }
QString NoticeBar::Message() const { return message_->text(); }

void NoticeBar::SetSeverity(NoticeSeverity severity) {
    severity_ = severity;
    const SeverityLook look = Look(severity);
    setProperty("severity", look.name);
    // Qt style sheets write the :: of a namespaced class as --. Selecting by class keeps the
    // background and border off the child labels.
    setStyleSheet(QString("wexen--settings--NoticeBar { background-color: %1; border: 1px solid %2;"
                          " border-radius: 6px; }")
                      .arg(look.background, look.border));
    icon_->setText(QString::fromUtf8(look.mark));
    // The 10px radius is half of the icon's fixed 20 pixels, which makes a circle; change both
    // together.
    icon_->setStyleSheet(QString("color: #ffffff; background-color: %1; border-radius: 10px;"
                                 " font-weight: bold;")
                             .arg(look.markColor));
}

// open_ is kept apart from isVisible(), which is also false while a parent is hidden.
void NoticeBar::SetOpen(bool open) {
    open_ = open;
    setVisible(open);
}

} // namespace wexen::settings
