#pragma once
// The ContentDialog stand-in: a window-modal question with a primary, an
// optional secondary and a Cancel button. It is shown with open() and its
// answer is awaited on `finished`, so no nested event loop ever runs.

#include <QCoro/QCoroTask>
#include <QDialog>

class QLabel;
class QPushButton;

namespace wexen::settings {

enum class DialogResult { None, Primary, Secondary };

class QuestionDialog : public QDialog {
    Q_OBJECT
public:
    // An empty `secondary` means there is no secondary button.
    QuestionDialog(QWidget* owner, const QString& title, const QString& content,
                   const QString& primary, const QString& secondary,
                   const QString& close = QStringLiteral("Cancel"));

    void SetPrimaryButtonEnabled(bool enabled);
    bool IsPrimaryButtonEnabled() const;
    QPushButton* PrimaryButton() const { return primary_; }
    QPushButton* SecondaryButton() const { return secondary_; }
    QPushButton* CloseButton() const { return close_; }

    // Shows the dialog and completes with the answer: the primary or the
    // secondary button, or none for Cancel, Escape or any other close.
    QCoro::Task<DialogResult> ShowAsync();

    DialogResult Answer() const { return answer_; }

private:
    void Answer(DialogResult answer);

    QPushButton* primary_;
    QPushButton* secondary_;
    QPushButton* close_;
    DialogResult answer_ = DialogResult::None;
};

} // namespace wexen::settings
