#pragma once
// The ContentControl stand-in: shows one child at a time. A child that is
// replaced stays parented (hidden) so that it never becomes a window of its own.

#include <QVBoxLayout>
#include <QWidget>

namespace wexen::settings {

class ContentHost : public QWidget {
    Q_OBJECT
public:
    explicit ContentHost(QWidget* parent = nullptr) : QWidget(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    void SetContent(QWidget* content) {
        if (content == content_)
            return;
        if (content_) {
            layout()->removeWidget(content_);
            content_->hide();
        }
        content_ = content;
        if (content) {
            content->setParent(this);
            layout()->addWidget(content);
            content->show();
        }
    }
    QWidget* Content() const { return content_; }

private:
    QWidget* content_ = nullptr;
};

} // namespace wexen::settings
