#pragma once
// The schema-driven form of the settings window in main mode: adopting a
// snapshot with its saved baseline, rendering the cards of a section or a
// search, the appearance card and its preview row, the one write path of the
// draft, and the unsaved-change count. The window keeps its own state and
// elements (the loaded snapshot, the baseline, the suppress-changes flag, the
// page parts) and hands the form the ones it reads and writes.

#include "settings/ui/form/appearance_controls.h"
#include "settings/ui/form/card_shelf.h"
#include "settings/ui/form/field_card.h"
#include "settings/ui/form/form_plan.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>

class QBoxLayout;
class QLabel;
class QLayout;
class QWidget;

namespace wexen::settings {

class SettingsForm {
public:
    struct Elements {
        std::function<void(const QString&)> SetHeading;
        std::function<void(const QString&)> SetDescription;
        QWidget* fieldsPanel;   // a vertical box layout of cards
        QWidget* previewBorder; // holds the live preview in its layout
    };
    // The window state that the form works on.
    struct State {
        std::shared_ptr<SettingsSnapshot>* loadedSnapshot;
        Baseline* baseline;
        // Shared with the window's section list.
        bool* suppressChanges;
    };
    struct Host {
        std::function<std::string(const std::string& key)> Label;
        std::function<std::string(const std::string& key)> SectionDescription;
        std::function<void(QWidget& widget, std::string_view key)> ApplyStyle;
        // The toggle and the composite editors of the cards; the form fills in
        // UpdateField, Label and ApplyStyle itself.
        CardHost editors;
        // Shows or collapses the preview row: its height (1* or 0), the grid's
        // row spacing (8 or 0) and the preview border's visibility.
        std::function<void(bool show)> ShowPreviewRow;
        // Closes the notice bar when it shows a Success notice.
        std::function<void()> CloseSuccessNotice;
        std::function<void()> RefreshStatus;
        // A field of a picker favorite changed (section "favorite").
        std::function<void()> FavoriteFieldChanged;
        // Click of "Manage favorites...".
        std::function<void()> ManageFavorites;
        // The font selection and theme chooser; when missing, the appearance
        // card holds the ordinary cards of its fields.
        AppearanceFactory CreateAppearance;
    };

    SettingsForm(Elements elements, State state, Host host);
    ~SettingsForm();
    SettingsForm(const SettingsForm&) = delete;
    SettingsForm& operator=(const SettingsForm&) = delete;

    // Makes `snapshot` the draft and its field states the baseline, dropping
    // the appearance parts. All or nothing: a duplicate field id
    // (ArgumentError) or a field without a state (InvalidDataError) leaves
    // the previous snapshot, baseline and appearance card as they were.
    void Adopt(std::shared_ptr<SettingsSnapshot> snapshot);

    // Fills the page for `currentSection`, or for the search `searchText`.
    // Does nothing before the first snapshot. Errors of the cards and of the
    // appearance card propagate; rendering stops at the failing field.
    //
    // A field's card is built the first time a page shows it and kept, with
    // its editor's state, until the next snapshot; a page shows the kept
    // cards it needs and hides the others, and is laid out once.
    void Render(const std::string& currentSection, const QString& searchText);

    // Shows or hides the preview row with the live preview. Showing fails
    // with InvalidOperationError "Appearance controls have not loaded."
    // before the appearance card exists.
    void PresentPreview(bool show);
    bool OnlyHides(const FormPlan& plan) const;

    // The one write path of the draft: nothing while changes are suppressed.
    void UpdateField(SettingsField& field, NullableText value);

    // Unsaved changes of the draft against the baseline; never throws.
    int DirtyCount() const noexcept { return CountUnsavedChanges(state_.loadedSnapshot->get(), *state_.baseline); }

    // Empties the field list (the load-failure page); the appearance card and
    // the cards are kept for the next render.
    void ClearFields();

    // The window has closed: the appearance controls stop their work.
    void Dispose() { appearance_.reset(); }

    // The card host of the form's cards, for the favorites editor's cards.
    const CardHost& Cards() const { return cardHost_; }
    const QWidget* AppearanceCard() const { return appearanceCard_; }
    // How many field cards have been built since the form was made.
    int CardsBuilt() const { return shelf_.CardsBuilt(); }

private:
    // Starts a page: the appearance card stays as it is, anything else that
    // is not a run of cards (headings, the loading ring) leaves the page.
    QBoxLayout& Panel() const;
    void BeginPage();
    void HideAppearanceCard();
    void PlaceAppearanceCard();
    void PlaceExtra(QWidget* widget);
    QWidget* CreateAppearanceCard();
    QWidget* CreateFavoritesCard();
    void RefreshThemePreview();
    void DropAppearance();
    void SetPreviewChild(QWidget* child);
    CardHost MakeCardHost();

    const std::shared_ptr<SettingsSnapshot>& Snapshot() const { return *state_.loadedSnapshot; }

    Elements elements_;
    State state_;
    Host host_;
    CardHost cardHost_;
    std::unique_ptr<AppearanceControls> appearance_;
    QWidget* appearanceCard_ = nullptr;
    // Keeps the appearance card and the preview parented while they are out
    // of the page: a widget without a parent would become a window of its own.
    std::unique_ptr<QWidget> holder_;
    CardShelf shelf_;
    SearchTexts searchTexts_; // of the adopted snapshot
};

} // namespace wexen::settings
