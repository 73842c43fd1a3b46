#include "settings/ui/form/field_cards_appearance.h"

#include "settings/ui/form/form_plan.h"

#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace wexen::settings {

FieldCardsAppearance::FieldCardsAppearance(const SettingsSnapshot& snapshot, const CardHost& host) {
    auto view = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (snapshot.Fields)
        for (const auto& field : *snapshot.Fields) {
            const std::string id = field->Id();
            if (IsFontField(id) || id == "terminal.theme")
                layout->addWidget(CreateCard(field, host));
        }
    view_ = view.release();
}

FieldCardsAppearance::~FieldCardsAppearance() {
    if (!viewTaken_)
        delete view_;
}

QWidget* FieldCardsAppearance::View() {
    viewTaken_ = true;
    return view_;
}

} // namespace wexen::settings
