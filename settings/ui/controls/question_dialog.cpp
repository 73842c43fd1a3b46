/*
 * Asks a question in a window-modal dialog and hands the chosen button back through a coroutine.
 * ShowAsync opens the dialog and waits for `finished`; each button stores its answer and then ends
 * the dialog, which resumes the waiting coroutine. The coroutine reads the answer from the dialog
 * after the wait, so the dialog must still exist then.
 */
#include "settings/ui/controls/question_dialog.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wexen::settings {

QuestionDialog::QuestionDialog(QWidget* owner, const QString& title, const QString& content,
                               const QString& primary, const QString& secondary,
                               const QString& close)
    : QDialog(owner) {
    setObjectName("QuestionDialog");
    setWindowTitle(title);
    // Set before setModal(true), which would choose application modality if none had been picked
    // yet.
    setWindowModality(Qt::WindowModal);
    setModal(true);

    auto* heading = new QLabel(title, this);
    heading->setObjectName("DialogTitle");
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    // The heading scales with the inherited font: 10 pt becomes 15 pt.
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);

    auto* text = new QLabel(content, this);
    text->setObjectName("DialogContent");
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);

    primary_ = new QPushButton(primary, this);
    primary_->setObjectName("PrimaryButton");
    // Only the primary button is a default, so Enter goes to it even while another button of the
    // dialog has the focus.
    primary_->setDefault(true);
    primary_->setAutoDefault(true);
    secondary_ = new QPushButton(secondary, this);
    secondary_->setObjectName("SecondaryButton");
    secondary_->setAutoDefault(false);
    // The button is created even when unused, so SecondaryButton() never returns null; it is just
    // hidden.
    secondary_->setVisible(!secondary.isEmpty());
    close_ = new QPushButton(close, this);
    close_->setObjectName("CloseButton");
    close_->setAutoDefault(false);

    connect(primary_, &QPushButton::clicked, this, [this] { Answer(DialogResult::Primary); });
    connect(secondary_, &QPushButton::clicked, this, [this] { Answer(DialogResult::Secondary); });
    connect(close_, &QPushButton::clicked, this, [this] { Answer(DialogResult::None); });

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(primary_);
    buttons->addWidget(secondary_);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    setMinimumWidth(400);
}

void QuestionDialog::SetPrimaryButtonEnabled(bool enabled) { primary_->setEnabled(enabled); }
bool QuestionDialog::IsPrimaryButtonEnabled() const { return primary_->isEnabled(); }

// The answer must be stored before done(), because done() emits `finished` and the waiting
// coroutine then reads answer_.
void QuestionDialog::Answer(DialogResult answer) {
    answer_ = answer;
    done(answer == DialogResult::None ? QDialog::Rejected : QDialog::Accepted);
}

QCoro::Task<DialogResult> QuestionDialog::ShowAsync() {
    // Resetting also drops the answer of an earlier showing, since a reject does not pass through
    // Answer().
    answer_ = DialogResult::None; // Escape and the window's close button reject
    open();
    co_await qCoro(this, &QDialog::finished);
    co_return answer_;
}

} // namespace wexen::settings
