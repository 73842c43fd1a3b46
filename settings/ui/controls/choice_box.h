#pragma once
// A combo box whose two size hints come from one measure of its items.
// QComboBox lays out every item's text once for its size hint and once more
// for its minimum size hint, and while no minimum contents length is set the
// two come out the same; a page of thousands of cards asks each box for both.
// Meant for a box whose items are added before it is first measured, as a
// choice card's are: QComboBox keeps the two hints apart, and a box given
// items between its first and its second hint would measure them apart.

#include <QComboBox>

namespace wexen::settings {

class ChoiceBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    QSize minimumSizeHint() const override;
};

} // namespace wexen::settings
