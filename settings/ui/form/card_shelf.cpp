#include "settings/ui/form/card_shelf.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace wexen::settings {

namespace {

// Showing a widget lays it out at once at the size it has then, which for a
// card not yet placed is a made-up one: its layout runs when the run lays the
// card out at its real width.
void ShowWithoutLayout(QWidget& card) {
    QLayout* own = card.layout();
    const bool enabled = own && own->isEnabled();
    if (enabled)
        own->setEnabled(false);
    card.show();
    if (enabled)
        own->setEnabled(true);
}

} // namespace

CardShelf::CardShelf(QWidget& panel, Build build) : panel_(&panel), build_(std::move(build)) {}

CardShelf::~CardShelf() { DeleteRuns(); }

QBoxLayout& CardShelf::Panel() const { return *static_cast<QBoxLayout*>(panel_->layout()); }

void CardShelf::DeleteRuns() {
    if (panel_) {
        // Out of the panel's layout first, so that no run's removal searches it.
        for (Run* run : placed_)
            Panel().removeItem(run->item);
        for (Run& run : runs_) {
            delete run.item;
            delete run.box; // with its cards, together
        }
    }
    runs_.clear();
    slots_.clear();
    shown_.clear();
    placed_.clear();
}

void CardShelf::Reset(const SettingsSnapshot* snapshot, const std::function<bool(const SettingsField&)>& ownCard) {
    DeleteRuns();
    if (!snapshot || !snapshot->Fields)
        return;
    // A run ends where the section changes, at a field without a card of its
    // own and at its full length: a heading or the appearance card on a page
    // always falls between two runs.
    bool open = false;
    NullableText section;
    for (const auto& field : *snapshot->Fields) {
        if (!field || !ownCard(*field)) {
            open = false;
            continue;
        }
        if (!open || field->Section != section || runs_.back().cards.size() == kRunLength) {
            runs_.emplace_back();
            section = field->Section;
            open = true;
        }
        Run& run = runs_.back();
        slots_[field.get()] = Slot{runs_.size() - 1, run.cards.size()};
        run.cards.push_back(nullptr);
    }
}

void CardShelf::BeginPage(const std::function<void(QWidget*)>& other) {
    QBoxLayout& panel = Panel();
    for (int index = panel.count() - 1; index >= 0; --index) {
        QLayoutItem* item = panel.takeAt(index);
        const bool isRun = std::any_of(placed_.begin(), placed_.end(), [item](const Run* run) { return run->item == item; });
        if (isRun)
            continue; // the run keeps its item for a later page
        QWidget* widget = item->widget();
        delete item;
        if (widget)
            other(widget);
    }
    previousShown_ = std::move(shown_);
    previousPlaced_ = std::move(placed_);
    shown_.clear();
    placed_.clear();
    ++page_;
    // Showing a card in a run would lay the run out again at once.
    for (Run& run : runs_)
        if (run.layout)
            run.layout->setEnabled(false);
}

CardShelf::Run& CardShelf::RunOf(Slot& slot) {
    Run& run = runs_[slot.run];
    if (!run.box) {
        run.box = new QWidget(panel_);
        run.box->setObjectName("SettingsCardRun");
        run.layout = new QVBoxLayout(run.box);
        run.layout->setContentsMargins(0, 0, 0, 0);
        run.layout->setSpacing(Panel().spacing());
        run.layout->setEnabled(false);
        Panel().addWidget(run.box);
        run.item = Panel().itemAt(Panel().count() - 1);
        run.placedIn = page_;
        placed_.push_back(&run);
    } else if (run.placedIn != page_) {
        Panel().addItem(run.item);
        run.placedIn = page_;
        placed_.push_back(&run);
    }
    return run;
}

QWidget* CardShelf::CardOf(const std::shared_ptr<SettingsField>& field, Slot& slot, Run& run) {
    if (QWidget* card = run.cards[slot.position])
        return card;
    QWidget* card = build_(field, *run.box);
    ++cardsBuilt_;
    // Every new widget posts itself a polish request, and Qt looks through
    // all the events still posted before it posts a layout request to a
    // widget that has one waiting: a page of thousands of new widgets would
    // make that quadratic. Polishing them a run at a time keeps it short.
    if (cardsBuilt_ % kRunLength == 0)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
    // In snapshot order among the run's cards built so far.
    int index = 0;
    for (std::size_t position = 0; position < slot.position; ++position)
        index += run.cards[position] != nullptr;
    run.layout->insertWidget(index, card);
    run.cards[slot.position] = card;
    return card;
}

void CardShelf::Place(const std::shared_ptr<SettingsField>& field) {
    const auto found = slots_.find(field.get());
    if (found == slots_.end())
        return;
    Slot& slot = found->second;
    if (!placed_.empty() && placed_.back() != &runs_[slot.run] && runs_[slot.run].placedIn == page_)
        return; // a run appears once on a page; its fields are neighbours
    Run& run = RunOf(slot);
    QWidget* card = CardOf(field, slot, run);
    ShowWithoutLayout(*card);
    slot.shownIn = page_;
    shown_.push_back(&slot);
}

bool CardShelf::Shows(const SettingsField& field) const {
    const auto found = slots_.find(&field);
    return found != slots_.end() && found->second.shownIn == page_ && page_ != 0;
}

void CardShelf::EndPage() {
    for (Slot* slot : previousShown_)
        if (slot->shownIn != page_)
            runs_[slot->run].cards[slot->position]->hide();
    for (Run* run : previousPlaced_)
        if (run->placedIn != page_)
            run->box->hide();
    for (Run* run : placed_)
        run->box->show();
    previousShown_.clear();
    previousPlaced_.clear();
    for (Run& run : runs_)
        if (run.layout) {
            run.layout->setEnabled(true);
            if (run.placedIn == page_) {
                run.layout->invalidate();
                // The panel's layout keeps each run's size: it must ask again.
                run.box->updateGeometry();
            }
        }
}

} // namespace wexen::settings
