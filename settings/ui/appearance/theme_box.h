#pragma once
// The theme drop-down of the theme chooser. Closed, it shows the selected
// theme's picture (its palette and its name in its own colours) where a
// combo box shows the item's text; with no selection it is empty.

#include <QComboBox>
#include <QPointer>

#include <functional>

namespace wexen::settings {

class ThemeBox : public QComboBox {
public:
    // `picture` makes the picture of item `index`.
    using Picture = std::function<QWidget*(int index)>;

    explicit ThemeBox(Picture picture, QWidget* parent = nullptr);

    // The picture of the selected theme, or null without a selection.
    QWidget* SelectedPicture() const { return selected_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowSelected(int index);
    void PlacePicture();
    QSize WithPicture(QSize size) const;

    Picture picture_;
    QPointer<QWidget> selected_;
};

} // namespace wexen::settings
