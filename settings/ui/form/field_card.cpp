#include "settings/ui/form/field_card.h"

#include "settings/backend/errors.h"
#include "settings/ui/controls/choice_box.h"
#include "settings/ui/controls/line_label.h"
#include "settings/ui/controls/wrapped_label.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <memory>

namespace wexen::settings {

namespace {

constexpr std::array<std::string_view, 5> kCompositeTypes = {"integer", "float", "platforms", "wait-condition",
                                                             "arguments"};
// Role of a choice item that the backend sent as null: shown empty, never written.
constexpr int kNullChoiceRole = Qt::UserRole + 1;

QString ToQString(const NullableText& text) { return text ? QString::fromStdString(*text) : QString(); }

std::string TypeWord(const SettingsField& field) {
    return field.Kind && field.Kind->Type ? *field.Kind->Type : std::string();
}

struct Editor {
    QWidget* root;
    Qt::Alignment horizontal = {};
};

Editor CreateTextEditor(const std::shared_ptr<SettingsField>& field, const CardHost& host, bool optional,
                        QWidget* card) {
    auto* box = new QLineEdit(card);
    box->setText(ToQString(field->Input));
    box->setPlaceholderText(optional ? QStringLiteral("Use default") : QString());
    box->setMinimumHeight(32);
    QObject::connect(box, &QLineEdit::textChanged, box, [field, update = host.UpdateField](const QString& text) {
        update(*field, text.toStdString());
    });
    return {box};
}

QAbstractButton* StandInToggle(const QString& onContent, const QString& offContent) {
    auto* button = new QPushButton;
    button->setCheckable(true);
    button->setText(offContent);
    QObject::connect(button, &QPushButton::toggled, button,
                     [button, onContent, offContent](bool on) { button->setText(on ? onContent : offContent); });
    return button;
}

Editor CreateBooleanEditor(const std::shared_ptr<SettingsField>& field, const CardHost& host) {
    const QString on = QStringLiteral("On"), off = QStringLiteral("Off");
    QAbstractButton* toggle = host.CreateToggle ? host.CreateToggle(on, off) : StandInToggle(on, off);
    toggle->setChecked(field->Input == "true");
    QObject::connect(toggle, &QAbstractButton::toggled, toggle, [field, update = host.UpdateField](bool checked) {
        update(*field, std::string(checked ? "true" : "false"));
    });
    return {toggle, Qt::AlignRight};
}

Editor CreateChoiceEditor(const std::shared_ptr<SettingsField>& field, const CardHost& host, QWidget* card) {
    if (!field->Kind || !field->Kind->Choices)
        throw InvalidDataError("Missing choices for " + field->Id() + ".");
    auto* box = new ChoiceBox(card);
    int selected = -1;
    for (const NullableText& choice : *field->Kind->Choices) {
        box->addItem(ToQString(choice));
        box->setItemData(box->count() - 1, !choice.has_value(), kNullChoiceRole);
        if (selected < 0 && choice && field->Input == choice)
            selected = box->count() - 1;
    }
    box->setCurrentIndex(selected);
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box, field, update = host.UpdateField](int index) {
        if (index < 0 || box->itemData(index, kNullChoiceRole).toBool())
            return;
        update(*field, box->itemText(index).toStdString());
    });
    return {box};
}

Editor CreateArgumentsEditor(const std::shared_ptr<SettingsField>& field, const CardHost& host) {
    if (!field->Items)
        throw InvalidDataError("Missing array items for " + field->Id() + ".");
    if (!field->MaximumItems)
        throw InvalidDataError("Missing item limit for " + field->Id() + ".");
    if (!host.CreateArrayItemsEditor)
        throw InvalidOperationError("The list editor is not available for " + field->Id() + ".");
    const QString itemLabel = field->Key == "tags" ? QStringLiteral("Tag") : QStringLiteral("Argument");
    return {host.CreateArrayItemsEditor(
        {field, QString::fromStdString(field->Id()), itemLabel, *field->Items, *field->MaximumItems, false})};
}

Editor CreateComposite(const CardHost::FieldEditor& factory, const std::shared_ptr<SettingsField>& field,
                       const QString& label, const std::string& type) {
    if (!factory)
        throw InvalidOperationError("The " + type + " editor is not available for " + field->Id() + ".");
    return {factory(field, label)};
}

// The card's own editors are made inside it; the window's factories make
// theirs without a parent.
Editor CreateEditor(const std::shared_ptr<SettingsField>& field, const CardHost& host, const QString& label,
                    QWidget* card) {
    const std::string type = TypeWord(*field);
    if (type == "text" || type == "optional-text")
        return CreateTextEditor(field, host, type == "optional-text", card);
    if (type == "boolean")
        return CreateBooleanEditor(field, host);
    if (type == "choice")
        return CreateChoiceEditor(field, host, card);
    if (type == "integer" || type == "float")
        return CreateComposite(host.CreateNumericInput, field, label, type);
    if (type == "color")
        return CreateComposite(host.CreateColorInput, field, label, type);
    if (type == "arguments")
        return CreateArgumentsEditor(field, host);
    if (type == "platforms")
        return CreateComposite(host.CreatePlatformsInput, field, label, type);
    if (type == "wait-condition")
        return CreateComposite(host.CreateWaitInput, field, label, type);
    throw InvalidDataError("Unsupported settings control: " + type + ".");
}

QString LabelText(const SettingsField& field, const CardHost& host) {
    return field.Key && !field.Key->empty() ? QString::fromStdString(host.Label(*field.Key)) : QString();
}

} // namespace

std::string EditorAutomationId(const SettingsField& field) {
    const std::string type = TypeWord(field);
    const bool composite = std::find(kCompositeTypes.begin(), kCompositeTypes.end(), type) != kCompositeTypes.end();
    return composite ? field.Id() + ".Editor" : field.Id();
}

QWidget* CreateCard(const std::shared_ptr<SettingsField>& field, const CardHost& host, QWidget* parent) {
    const bool favorite = field->Section == "favorite";
    const bool stacked = favorite || TypeWord(*field) == "arguments";
    const QString label = LabelText(*field, host);
    const QString help = ToQString(field->Help);

    // A card that cannot be built leaves nothing behind.
    auto pendingCard = std::make_unique<QFrame>(parent);
    QFrame* card = pendingCard.get();
    Editor editor = CreateEditor(field, host, label, card);
    std::unique_ptr<QWidget> pendingRoot(editor.root->parentWidget() == card ? nullptr : editor.root);

    // The grid and the label column are layouts of the card, not widgets of
    // their own, and the grid is the card's own layout: a page holds
    // thousands of cards, and each level of layout is asked again and again.
    // The grid is filled before the card takes it: a layout that a widget
    // holds asks for a pass by a posted event when it changes, and Qt looks
    // through every event still posted before it posts one to a widget that
    // has one waiting, as every new widget has.
    auto pendingLayout = std::make_unique<QGridLayout>();
    QGridLayout* layout = pendingLayout.get();
    if (favorite) {
        layout->setContentsMargins(0, 0, 0, 0);
    } else {
        layout->setContentsMargins(20, 16, 20, 16);
        host.ApplyStyle(*card, "SettingsCardStyle");
    }
    layout->setHorizontalSpacing(24);

    auto* labelLayout = new QVBoxLayout;
    labelLayout->setContentsMargins(0, 0, 0, 0);
    labelLayout->setSpacing(6);
    QLabel* labelLine = new LineLabel(label, card);
    QFont labelFont = labelLine->font();
    labelFont.setWeight(QFont::DemiBold);
    labelLine->setFont(labelFont);
    QLabel* helpLine = new WrappedLabel(help, card);
    QFont helpFont = helpLine->font();
    helpFont.setPixelSize(12);
    helpLine->setFont(helpFont);
    host.ApplyStyle(*helpLine, "SettingsSecondaryTextStyle");
    labelLayout->addWidget(labelLine);
    labelLayout->addWidget(helpLine);
    layout->addLayout(labelLayout, 0, 0, Qt::AlignVCenter);

    QWidget* root = editor.root;
    if (pendingRoot)
        pendingRoot.release()->setParent(card);
    root->setAccessibleName(label);
    root->setAccessibleDescription(help);
    root->setObjectName(QString::fromStdString(EditorAutomationId(*field)));
    if (stacked) {
        // The editor's top margin of 8 is the spacing between the two rows.
        layout->setVerticalSpacing(8);
        layout->setColumnStretch(0, 1);
        layout->addWidget(root, 1, 0, Qt::AlignVCenter | editor.horizontal);
    } else {
        layout->setRowMinimumHeight(0, 40);
        layout->setColumnStretch(0, 1);
        layout->setColumnMinimumWidth(1, 240);
        if (!editor.horizontal)
            root->setFixedWidth(240);
        layout->addWidget(root, 0, 1, Qt::AlignVCenter | editor.horizontal);
    }
    card->setLayout(pendingLayout.release());
    return pendingCard.release();
}

} // namespace wexen::settings
