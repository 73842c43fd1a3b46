#include "settings/ui/form/settings_form.h"

#include "settings/backend/errors.h"
#include "settings/ui/controls/flag_scope.h"
#include "settings/ui/controls/panel_fill.h"
#include "settings/ui/form/field_cards_appearance.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace wexen::settings {

namespace {

QLabel* NewTextLine(const QString& text, QWidget* parent = nullptr) {
    auto* line = new QLabel(parent);
    // By default QLabel guesses whether a text is rich text; with plain text, characters such as
    // "<" in a label or description show as they are.
    line->setTextFormat(Qt::PlainText);
    line->setText(text);
    return line;
}

QLabel* NewHeading(const QString& text, int pixelSize) {
    QLabel* heading = NewTextLine(text);
    QFont font = heading->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    return heading;
}

// Gives null both for an unknown id and for a snapshot without a field list.
std::shared_ptr<SettingsField> FindField(const SettingsSnapshot& snapshot, std::string_view id) {
    if (snapshot.Fields)
        for (const auto& field : *snapshot.Fields)
            if (field->Id() == id)
                return field;
    return nullptr;
}

std::shared_ptr<SettingsField> RequireField(const SettingsSnapshot& snapshot, std::string_view id) {
    auto field = FindField(snapshot, id);
    if (!field)
        throw InvalidDataError("The settings backend omitted the " + std::string(id) + " field.");
    return field;
}

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

} // namespace

SettingsForm::SettingsForm(Elements elements, State state, Host host)
    : elements_(std::move(elements)), state_(state), host_(std::move(host)), holder_(std::make_unique<QWidget>()),
      shelf_(*elements_.fieldsPanel, [this](const std::shared_ptr<SettingsField>& field, QWidget& parent) {
          return CreateCard(field, cardHost_, &parent);
      }) {
    holder_->hide();
    cardHost_ = MakeCardHost();
}

// The controls go first, then the preview leaves the window's border, which must therefore still
// exist. The card is deleted by hand because its parent may be the page rather than the holder;
// deleting it also detaches it from either one.
SettingsForm::~SettingsForm() {
    appearance_.reset();
    SetPreviewChild(nullptr);
    delete appearanceCard_;
}

QBoxLayout& SettingsForm::Panel() const { return *static_cast<QBoxLayout*>(elements_.fieldsPanel->layout()); }

// Starts from the window's editors and replaces the three entries the form provides. UpdateField
// captures this form, so the form must outlive the cards that call it.
CardHost SettingsForm::MakeCardHost() {
    CardHost host = host_.editors;
    host.UpdateField = [this](SettingsField& field, NullableText input) { UpdateField(field, std::move(input)); };
    host.Label = host_.Label;
    host.ApplyStyle = host_.ApplyStyle;
    return host;
}

void SettingsForm::Adopt(std::shared_ptr<SettingsSnapshot> snapshot) {
    Baseline baseline = ComputeBaseline(*snapshot);
    FlagScope suppress(*state_.suppressChanges);
    {
        PanelFill fill(*elements_.fieldsPanel);
        // The appearance card's fields have no card of their own.
        shelf_.Reset(snapshot.get(), [](const SettingsField& field) {
            const std::string id = field.Id();
            return !IsFontField(id) && id != "terminal.theme";
        });
    }
    *state_.loadedSnapshot = std::move(snapshot);
    searchTexts_.Clear();
    DropAppearance();
    *state_.baseline = std::move(baseline);
}

void SettingsForm::DropAppearance() {
    appearance_.reset();
    SetPreviewChild(nullptr);
    delete appearanceCard_;
    appearanceCard_ = nullptr;
}

void SettingsForm::BeginPage() {
    shelf_.BeginPage([this](QWidget* widget) {
        // Headings and texts of the page, never the sender of what asked for
        // this render: deleted at once, since moving a widget out of the
        // window walks the window's whole focus chain.
        if (widget != appearanceCard_)
            delete widget;
    });
}

void SettingsForm::HideAppearanceCard() {
    if (appearanceCard_ && appearanceCard_->parentWidget() != holder_.get()) {
        appearanceCard_->hide();
        appearanceCard_->setParent(holder_.get());
    }
}

void SettingsForm::ClearFields() {
    PanelFill fill(*elements_.fieldsPanel);
    BeginPage();
    shelf_.EndPage();
    HideAppearanceCard();
}

void SettingsForm::PlaceAppearanceCard() {
    if (!appearanceCard_)
        appearanceCard_ = CreateAppearanceCard();
    Panel().addWidget(appearanceCard_);
    appearanceCard_->show();
}

void SettingsForm::PlaceExtra(QWidget* widget) {
    Panel().addWidget(widget);
    widget->show();
}

void SettingsForm::Render(const std::string& currentSection, const QString& searchText) {
    if (!Snapshot())
        return;
    FlagScope suppress(*state_.suppressChanges);
    const FormPlan plan =
        PlanForm(*Snapshot(), currentSection, searchText.toStdString(), host_.Label, host_.SectionDescription,
                 &searchTexts_);
    elements_.SetHeading(ToQString(plan.heading));
    elements_.SetDescription(ToQString(plan.description));

    PanelFill fill(*elements_.fieldsPanel, OnlyHides(plan) ? PanelFill::Changes::OnlyHide
                                                           : PanelFill::Changes::ShowAndHide);
    BeginPage();
    bool appearancePlaced = false;
    // What the previous page showed and this one does not goes out of sight,
    // also when a card fails to build.
    const auto hideTheRest = [&] {
        shelf_.EndPage();
        if (!appearancePlaced)
            HideAppearanceCard();
    };
    try {
        if (plan.showPreview && !appearanceCard_)
            appearanceCard_ = CreateAppearanceCard();
        PresentPreview(plan.showPreview);

        if (plan.showFavoritesCard)
            PlaceExtra(CreateFavoritesCard());
        for (const FormEntry& entry : plan.entries) {
            switch (entry.type) {
            case FormEntry::Type::GroupHeading: {
                QLabel* heading = NewHeading(ToQString(entry.text), 18);
                heading->setContentsMargins(0, 16, 0, 4);
                PlaceExtra(heading);
                break;
            }
            case FormEntry::Type::AppearanceCard:
                PlaceAppearanceCard();
                appearancePlaced = true;
                break;
            case FormEntry::Type::FieldCard:
                shelf_.Place(entry.field);
                break;
            }
        }
        if (plan.empty()) {
            QLabel* none = NewTextLine(QStringLiteral("No settings match your search."));
            none->setContentsMargins(0, 24, 0, 0);
            PlaceExtra(none);
        }
    } catch (...) {
        hideTheRest();
        throw;
    }
    hideTheRest();
}

// A page whose field cards the page before it showed too, such as a longer
// search, hides cards and shows nothing new but its headings.
bool SettingsForm::OnlyHides(const FormPlan& plan) const {
    if (plan.showPreview || plan.showFavoritesCard || plan.empty())
        return false;
    return std::all_of(plan.entries.begin(), plan.entries.end(), [this](const FormEntry& entry) {
        return entry.type == FormEntry::Type::GroupHeading ||
               (entry.type == FormEntry::Type::FieldCard && shelf_.Shows(*entry.field));
    });
}

void SettingsForm::PresentPreview(bool show) {
    QWidget* preview = appearance_ ? appearance_->PreviewGrid() : nullptr;
    // Appearance controls without a live preview leave the row collapsed.
    host_.ShowPreviewRow(show && (!appearance_ || preview));
    if (!show) {
        SetPreviewChild(nullptr);
        if (appearance_)
            appearance_->Deactivate();
        return;
    }
    if (!appearance_)
        throw InvalidOperationError("Appearance controls have not loaded.");
    SetPreviewChild(preview);
    appearance_->Activate();
}

// Makes `child` the only widget in the border, or empties it for null. A child that is already
// there loses just its layout item and is added again, without being hidden. Others move to the
// holder, since a widget without a parent would be a window.
void SettingsForm::SetPreviewChild(QWidget* child) {
    QLayout* border = elements_.previewBorder->layout();
    while (QLayoutItem* item = border->takeAt(0)) {
        if (QWidget* widget = item->widget(); widget && widget != child) {
            widget->hide();
            widget->setParent(holder_.get());
        }
        delete item;
    }
    if (child) {
        border->addWidget(child);
        child->show();
    }
}

QWidget* SettingsForm::CreateAppearanceCard() {
    const auto& snapshot = Snapshot();
    if (!snapshot)
        throw InvalidOperationError("Settings have not loaded.");
    // The parts the card depends on are checked before any widget is built, so an incomplete
    // snapshot leaves nothing behind.
    const auto theme = RequireField(*snapshot, "terminal.theme");
    if (!snapshot->ThemePreviews)
        throw InvalidDataError("The settings backend omitted its theme previews.");
    // The theme preview follows these two fields.
    RequireField(*snapshot, "terminal.foreground");
    RequireField(*snapshot, "terminal.background");

    std::unique_ptr<AppearanceControls> controls =
        host_.CreateAppearance ? host_.CreateAppearance(snapshot, theme)
                               : std::make_unique<FieldCardsAppearance>(*snapshot, cardHost_);
    // Held by a unique_ptr until the end, so a failure on the way deletes the half-built card.
    auto card = std::make_unique<QFrame>();
    card->setObjectName(QStringLiteral("AppearanceCard"));
    auto* layout = new QVBoxLayout(card.get());
    layout->setContentsMargins(20, 16, 20, 16);
    host_.ApplyStyle(*card, "SettingsCardStyle");
    layout->addWidget(controls->View());
    // Has to be set before the refresh, which does nothing while there are no controls.
    appearance_ = std::move(controls);
    RefreshThemePreview();
    return card.release();
}

QWidget* SettingsForm::CreateFavoritesCard() {
    auto* card = new QFrame;
    host_.ApplyStyle(*card, "SettingsCardStyle");
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    layout->addWidget(NewHeading(QStringLiteral("Favorites"), 18));
    QLabel* description = NewTextLine(QStringLiteral("Manage the entries shown in the picker in a separate window."));
    description->setWordWrap(true);
    host_.ApplyStyle(*description, "SettingsSecondaryTextStyle");
    layout->addWidget(description);
    auto* manage = new QPushButton(QStringLiteral("Manage favorites..."));
    manage->setObjectName(QStringLiteral("ManageFavorites"));
    // The button keeps its own copy of the callback and does not refer to the form. Without a
    // callback the click does nothing.
    QObject::connect(manage, &QPushButton::clicked, manage, [manage = host_.ManageFavorites] {
        if (manage)
            manage();
    });
    layout->addWidget(manage, 0, Qt::AlignLeft);
    return card;
}

void SettingsForm::RefreshThemePreview() {
    if (!appearance_ || !Snapshot())
        return;
    appearance_->RefreshThemePreview(RequireField(*Snapshot(), "terminal.foreground")->Input,
                                     RequireField(*Snapshot(), "terminal.background")->Input);
}

void SettingsForm::UpdateField(SettingsField& field, NullableText value) {
    // Editors may report a change when they are filled during a render; those must not reach the
    // draft.
    if (*state_.suppressChanges)
        return;
    // Stored before the callbacks below, since the preview and the unsaved-change count read the
    // draft.
    field.Input = std::move(value);
    const std::string id = field.Id();
    if (id == "terminal.foreground" || id == "terminal.background")
        RefreshThemePreview();
    if (IsAppearanceField(id) && appearance_)
        appearance_->Refresh();
    if (host_.CloseSuccessNotice)
        host_.CloseSuccessNotice();
    // Favorites report to their own callback in place of the status refresh: an edit of
    // terminal.foreground ends in RefreshStatus, one in section "favorite" in
    // FavoriteFieldChanged.
    if (field.Section == "favorite") {
        if (host_.FavoriteFieldChanged)
            host_.FavoriteFieldChanged();
    } else if (host_.RefreshStatus) {
        host_.RefreshStatus();
    }
}

} // namespace wexen::settings
