#include <QComboBox>
#include <QVBoxLayout>

#include <array>

#include "settings/backend/errors.h"
#include "settings/ui/editors/array_items_editor.h"
#include "settings/ui/editors/editor_widgets.h"
#include "settings/ui/editors/list_inputs.h"

namespace wexen::settings {
namespace {

struct Choice {
    const char* value;
    const char* text;
};
// "codes" is the editor's own name for the exit-code choice; it is stored as
// "[]" with the codes in the field's items.
constexpr const char* kCodes = "codes";
constexpr std::array<Choice, 5> kChoices{{{"", "Use default"},
                                          {"always", "Always"},
                                          {"failure", "On failure"},
                                          {"success", "On success"},
                                          {kCodes, "Specific exit codes"}}};

int ChoiceOf(const NullableText& input) {
    if (!input) return -1;
    const std::string value = input->starts_with('[') ? kCodes : *input;
    for (std::size_t i = 0; i < kChoices.size(); ++i)
        if (value == kChoices[i].value) return static_cast<int>(i);
    return -1;
}

} // namespace

QWidget* CreateWaitInput(EditorHost& host, std::shared_ptr<SettingsField> field) {
    if (!field->MaximumItems) throw InvalidDataError("Missing exit code limit.");
    const QString id = ToQString(field->Id());
    auto* root = new QWidget();
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* selector = new QComboBox(root);
    selector->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    selector->setObjectName(id);
    selector->setAccessibleName("Wait for key on");
    for (const Choice& choice : kChoices)
        selector->addItem(QString::fromLatin1(choice.text), QString::fromLatin1(choice.value));
    selector->setCurrentIndex(ChoiceOf(field->Input));

    auto* codes = new ArrayItemsEditor(
        id + ".ExitCodes", "Exit code", field->Items.value_or(TextArray{}), *field->MaximumItems, true,
        ItemsWriter(host, field),
        root);
    codes->setObjectName(id + ".ExitCodes");

    auto applyVisibility = [selector, codes] { codes->setVisible(selector->currentData().toString() == kCodes); };
    QObject::connect(selector, &QComboBox::currentIndexChanged, root, [&host, field, selector, applyVisibility] {
        RunHandler(host, [&] {
            applyVisibility();
            if (selector->currentIndex() < 0) return;
            const std::string value = ToUtf8(selector->currentData().toString());
            if (value == kCodes && !field->Items) field->Items = TextArray{};
            host.UpdateField(*field, value == kCodes ? std::string("[]") : value);
        });
    });
    layout->addWidget(selector);
    layout->addWidget(codes);
    applyVisibility();
    return root;
}

} // namespace wexen::settings
