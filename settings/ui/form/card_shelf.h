#pragma once
// The field cards of one snapshot: each built the first time a page shows it,
// then kept, with its editor's state, until the next snapshot. The cards
// stand in runs of neighbouring fields of one section (at most kRunLength),
// each run a widget of the fields panel: a page places the runs it needs and
// hides the cards it does not show, and a card shown or moved has a few dozen
// siblings to be checked against, not thousands.

#include "settings/backend/records.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QBoxLayout;
class QLayoutItem;
class QVBoxLayout;
class QWidget;

namespace wexen::settings {

class CardShelf {
public:
    // Builds the card of a field inside `parent`; may throw, leaving nothing.
    using Build = std::function<QWidget*(const std::shared_ptr<SettingsField>& field, QWidget& parent)>;
    static constexpr std::size_t kRunLength = 64;

    CardShelf(QWidget& panel, Build build);
    ~CardShelf();
    CardShelf(const CardShelf&) = delete;
    CardShelf& operator=(const CardShelf&) = delete;

    // Forgets the cards of the previous snapshot, deleting them together, and
    // assigns the fields of `snapshot` (none: no fields) to their runs. The
    // fields that `ownCard` rejects never get a card here.
    void Reset(const SettingsSnapshot* snapshot, const std::function<bool(const SettingsField&)>& ownCard);

    // Starts a page: takes every item out of the panel's layout and hands
    // each widget that is not a run to `other` (which deletes or keeps it).
    void BeginPage(const std::function<void(QWidget*)>& other);
    // Appends the card of `field` to the page, building it on first use.
    void Place(const std::shared_ptr<SettingsField>& field);
    // Ends the page: the cards and runs that it does not show are hidden and
    // the runs are laid out once. Also after a failed Place.
    void EndPage();

    // Whether the page now shown shows the card of `field`.
    bool Shows(const SettingsField& field) const;

    int CardsBuilt() const { return cardsBuilt_; }

private:
    struct Run {
        QWidget* box = nullptr;
        QVBoxLayout* layout = nullptr;
        QLayoutItem* item = nullptr; // in the panel, while not placed: ours
        std::vector<QWidget*> cards; // by position; null until built
        unsigned placedIn = 0;
    };
    struct Slot {
        std::size_t run = 0;
        std::size_t position = 0;
        unsigned shownIn = 0;
    };

    QBoxLayout& Panel() const;
    Run& RunOf(Slot& slot);
    QWidget* CardOf(const std::shared_ptr<SettingsField>& field, Slot& slot, Run& run);
    void DeleteRuns();

    QPointer<QWidget> panel_;
    Build build_;
    std::vector<Run> runs_;
    std::unordered_map<const SettingsField*, Slot> slots_;
    // What the current page shows.
    std::vector<Slot*> shown_;
    std::vector<Run*> placed_;
    std::vector<Slot*> previousShown_;
    std::vector<Run*> previousPlaced_;
    unsigned page_ = 0;
    int cardsBuilt_ = 0;
};

} // namespace wexen::settings
