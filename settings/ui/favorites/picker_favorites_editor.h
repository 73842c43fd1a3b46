#pragma once
// The favorites page of a window in picker-page mode. It borrows the window's
// navigation pane, which lists the favorites with an Add favorite button
// above them and, below them, buttons that move or remove the selected
// favorite and the block that shows which favorites file is open and opens
// another. Its view shows the selected favorite's fields in three cards.
//
// The draft is the snapshot's favorites, edited in place; the page is dirty
// while the compact JSON of all favorites differs from the one taken at the
// last Load. Saving, reloading and switching files are the window's work,
// which hands each new snapshot to Load. UI thread only.

#include "settings/backend/records.h"

#include <QIcon>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QObject;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace wexen::settings {

class Flyout;

class PickerFavoritesEditor {
public:
    // What the page needs from its window.
    struct Host {
        // The card of one field of a favorite (the window's CreateCard); its
        // editors write through the window's UpdateField, which calls
        // FieldChanged for a field of section "favorite".
        std::function<QWidget*(const std::shared_ptr<SettingsField>& field)> FieldEditor;
        // Runs after every change (the window's RefreshStatus).
        std::function<void()> StatusChanged;
        // Empties the window's search box without a re-render.
        std::function<void()> ClearSearch;
        // Starts the switch to another favorites file (the window runs
        // SwitchPickerFileAsync without waiting for it).
        std::function<void(std::string path)> SwitchFile;
        // Runs an event handler of the page so that nothing it throws reaches
        // Qt (the window's RunHandler). When missing, errors are only logged.
        std::function<void(const std::function<void()>& handler)> RunHandler;
        // Gives a widget the application style under `key`.
        std::function<void(QWidget& widget, std::string_view key)> ApplyStyle;
        // Pieces of the window's kit; plain Qt stands in when one is missing.
        std::function<QIcon(char32_t glyph, int size)> GlyphIcon;
        std::function<QLabel*(const QString& text)> TrimmedText; // one line, ellipsis at the end
        std::function<QString(const QString& text)> PlainToolTip;
    };

    // The parts of the window's navigation view that the page takes over.
    struct Navigation {
        QWidget* view = nullptr;      // gets the automation id "FavoritesNavigation"
        QListWidget* items = nullptr; // its menu items: one per favorite
        std::function<void(QWidget* header)> SetPaneHeader;
        std::function<void(QWidget* footer)> SetPaneFooter;
        std::function<bool()> IsExpanded; // display mode Expanded (not Compact or Minimal)
        std::function<void()> ClosePane;
    };

    // Data roles of the list items (those of the window's navigation view).
    static constexpr int kTagRole = Qt::UserRole;              // the favorite's id
    static constexpr int kAutomationIdRole = Qt::UserRole + 1; // "Favorite-" and the id
    static constexpr int kGlyphRole = Qt::UserRole + 2;        // U+E113
    static constexpr int kLabelRole = Qt::UserRole + 3;        // empty: the item shows its own label

    PickerFavoritesEditor(Host host, Navigation navigation, QLabel* heading);
    ~PickerFavoritesEditor();
    PickerFavoritesEditor(const PickerFavoritesEditor&) = delete;
    PickerFavoritesEditor& operator=(const PickerFavoritesEditor&) = delete;

    // Throws InvalidDataError "The settings backend omitted its picker
    // configuration metadata." unless `snapshot` is a complete picker snapshot.
    static void ValidateSnapshot(const SettingsSnapshot& snapshot);
    // ValidateSnapshot, and every favorite has the fields that the page shows
    // and a save form; returns the snapshot's unsaved-change value. What Load
    // checks before it adopts a snapshot.
    static std::string CheckSnapshot(const SettingsSnapshot& snapshot);

    // Adopts the snapshot with a new baseline and renders it, keeping the
    // selection by name. All or nothing: a snapshot that fails validation, or
    // one whose favorites lack a shown field or cannot be encoded, changes nothing.
    void Load(std::shared_ptr<SettingsSnapshot> snapshot);

    // Rebuilds the list when the favorites changed, filters it by `query` and
    // applies the selection (`selectName`, else the selected id, else the
    // first). A favorite that the search hides is never selected: the first
    // one shown is, or none when the search shows none.
    void Render(const QString& query, const std::optional<std::string>& selectName = std::nullopt);

    // A field of the selected favorite was edited: its list label and the
    // heading follow, then the status.
    void FieldChanged();

    // Unsaved changes against the last Load; never throws (a state that
    // cannot be computed counts as changed).
    bool Dirty() const noexcept;

    // Shows the current file in the pane footer and restores the path box.
    void ResetFilePath();

    QWidget* View() const;
    const std::shared_ptr<SettingsSnapshot>& Snapshot() const { return snapshot_; }
    const std::string& Baseline() const { return baseline_; }
    const QString& Query() const { return query_; }
    std::int64_t NextId() const { return nextId_; }

    // The favorite of the selected list item, or null.
    std::shared_ptr<SettingsFavorite> Selected() const;

    // The page's commands, as its buttons run them. Remove selects the next
    // favorite shown; the moves pass the neighbour shown, so they act only on
    // what the person sees.
    void Add();
    void Remove();
    void Move(int delta);
    // The flyout's Open config: hides the flyout and starts the switch.
    void OpenConfig();

private:
    void BuildPaneHeader();
    void BuildPaneFooter();
    void BuildFlyout(QPushButton* anchor);
    void Render(const QString& query, const std::optional<std::string>& selectName,
                std::optional<std::int64_t> rememberedId);
    // Moves a selection that the search hides to the first favorite shown (or
    // to none); true when the selection changed.
    bool SelectShown();
    // The nearest row after `row` (delta +1) or before it (-1) whose favorite
    // the search shows; -1 when there is none.
    int NearestShownRow(int row, int delta) const;
    void RenderSelected();
    void RefreshActions();
    void RebuildList(std::optional<std::int64_t> rememberedId, const std::optional<std::string>& selectName);
    void SetItemLabel(QListWidgetItem& item, const SettingsFavorite& favorite);
    QWidget* ListLabel(const SettingsFavorite& favorite) const;
    QWidget* Card(QWidget* child) const;
    QWidget* DetailGroup(const SettingsFavorite& favorite, const struct FavoriteDetailGroup& group) const;
    void ClearDetails();
    void SetHeading(const QString& text, bool withToolTip);
    int IndexOf(std::int64_t id) const;
    int VisibleItems() const;
    void Style(QWidget& widget, std::string_view key) const;
    QLabel* Trimmed(const QString& text) const;
    QString ToolTip(const QString& text) const;
    void Handle(const std::function<void()>& handler);
    QToolButton* IconButton(char32_t glyph, const char* automationId, const QString& name);

    Host host_;
    Navigation navigation_;
    QLabel* heading_;
    std::unique_ptr<QObject> connections_; // context of every connection; gone with the page

    // Elements; the window's pane and content area take them over.
    QPointer<QScrollArea> view_;
    QWidget* detailPanel_ = nullptr;
    QVBoxLayout* detailLayout_ = nullptr;
    QPointer<QWidget> paneHeader_;
    QPointer<QWidget> paneFooter_;
    QPushButton* addButton_ = nullptr;
    QLabel* countText_ = nullptr;
    QToolButton* moveUpButton_ = nullptr;
    QToolButton* moveDownButton_ = nullptr;
    QToolButton* removeButton_ = nullptr;
    QLabel* fileNameText_ = nullptr;
    QLabel* filePathText_ = nullptr;
    QPushButton* changeFileButton_ = nullptr;
    Flyout* flyout_ = nullptr;
    QLineEdit* pathBox_ = nullptr;
    QPushButton* openConfigButton_ = nullptr;

    // State
    std::string baseline_;
    QString query_;
    std::shared_ptr<SettingsSnapshot> snapshot_;
    std::int64_t nextId_ = -1;
    bool suppress_ = false;
    // The favorite each list item shows, by row (the items' tags).
    std::vector<std::shared_ptr<SettingsFavorite>> itemFavorites_;
};

} // namespace wexen::settings
