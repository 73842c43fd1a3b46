// SettingsWindow: the card of one field: its label and help beside an editor
// that writes the draft through UpdateField.
#include "settings/ui/settings_window.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace wexen::settings {

QWidget* SettingsWindow::CreateCard(const std::shared_ptr<SettingsField>& field) {
    auto* card = new QFrame;
    ApplyStyle(*card, ThemeStyle("SettingsCardStyle"));
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->setHorizontalSpacing(24);
    grid->setColumnStretch(0, 1);

    const QString label = QString::fromStdString(field->Key ? Label(*field->Key) : "");
    auto* labels = new QVBoxLayout;
    labels->setSpacing(6);
    auto* title = new QLabel(label, card);
    title->setTextFormat(Qt::PlainText);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    auto* help = new QLabel(QString::fromStdString(field->Help.value_or("")), card);
    help->setTextFormat(Qt::PlainText);
    help->setWordWrap(true);
    ApplyStyle(*help, ThemeStyle("SettingsSecondaryTextStyle"));
    labels->addWidget(title);
    labels->addWidget(help);
    grid->addLayout(labels, 0, 0, Qt::AlignVCenter);

    auto* editor = new QLineEdit(QString::fromStdString(field->Input.value_or("")), card);
    editor->setObjectName(QString::fromStdString(field->Id()));
    editor->setAccessibleName(label);
    editor->setAccessibleDescription(QString::fromStdString(field->Help.value_or("")));
    editor->setFixedWidth(240);
    connect(editor, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { UpdateField(field, text.toStdString()); });
    grid->addWidget(editor, 0, 1, Qt::AlignVCenter);
    return card;
}

} // namespace wexen::settings
