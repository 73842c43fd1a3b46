#pragma once
// The InfoBar stand-in: a closable strip with a severity, a title and a
// message. Texts are always shown as plain text.

#include <QFrame>

class QLabel;
class QToolButton;

namespace wexen::settings {

enum class NoticeSeverity { Informational, Success, Warning, Error };

class NoticeBar : public QFrame {
    Q_OBJECT
public:
    explicit NoticeBar(QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    void SetMessage(const QString& message);
    void SetSeverity(NoticeSeverity severity);
    void SetOpen(bool open);

    QString Title() const;
    QString Message() const;
    NoticeSeverity Severity() const { return severity_; }
    bool IsOpen() const { return open_; }

signals:
    // The user closed the bar with its close button.
    void Closed();

private:
    QLabel* icon_;
    QLabel* title_;
    QLabel* message_;
    QToolButton* close_;
    NoticeSeverity severity_ = NoticeSeverity::Informational;
    bool open_ = false;
};

} // namespace wexen::settings
