#include "settings/ui/controls/choice_box.h"

namespace wexen::settings {

QSize ChoiceBox::minimumSizeHint() const {
    return minimumContentsLength() == 0 ? sizeHint() : QComboBox::minimumSizeHint();
}

} // namespace wexen::settings
