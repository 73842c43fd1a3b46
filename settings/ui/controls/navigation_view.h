#pragma once
// The NavigationView stand-in: a pane with a search box and selectable,
// filterable items beside the page content. Its display mode follows its
// width: Expanded from 1008 pixels, Compact from 641, Minimal below.

#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class QVBoxLayout;

namespace wexen::settings {

class NavigationView : public QWidget {
    Q_OBJECT
public:
    enum class DisplayMode { Minimal, Compact, Expanded };

    // Data roles of the pane's items.
    static constexpr int kTagRole = Qt::UserRole;
    static constexpr int kAutomationIdRole = Qt::UserRole + 1;
    static constexpr int kGlyphRole = Qt::UserRole + 2;
    static constexpr int kLabelRole = Qt::UserRole + 3;

    explicit NavigationView(QWidget* parent = nullptr);

    // The search box shown at the top of the pane (the view takes it over).
    void SetSearchBox(QLineEdit* box);
    QLineEdit* SearchBox() const { return searchBox_; }
    void SetContent(QWidget* content);
    QWidget* Content() const { return content_; }
    // Widgets of the open pane above and below the item list (the view takes
    // them over; a new one replaces and deletes the previous one).
    void SetPaneHeader(QWidget* header);
    void SetPaneFooter(QWidget* footer);
    QWidget* PaneHeader() const { return paneHeader_; }
    QWidget* PaneFooter() const { return paneFooter_; }

    void SetOpenPaneLength(int length);
    int OpenPaneLength() const { return openPaneLength_; }
    int CompactPaneLength() const { return 48; }
    void SetPaneOpen(bool open);
    bool IsPaneOpen() const { return paneOpen_; }
    DisplayMode CurrentDisplayMode() const { return mode_; }

    // Items: a label, a tag, a glyph for the icon and an automation id.
    QListWidget* MenuItems() const { return items_; }
    QListWidgetItem* AddItem(const QString& label, const QString& tag, char32_t glyph,
                             const QString& automationId);
    void ClearItems();
    QListWidgetItem* FindItem(const QString& automationId) const;
    QListWidgetItem* SelectedItem() const;
    void SelectItem(QListWidgetItem* item);
    void SetItemHidden(QListWidgetItem* item, bool hidden);

signals:
    // The selection changed; `item` is null when nothing is selected.
    void SelectionChanged(QListWidgetItem* item);
    void DisplayModeChanged(wexen::settings::NavigationView::DisplayMode mode);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateMode();
    void UpdatePane();
    void ReplacePaneWidget(QWidget*& slot, QWidget* widget, bool belowItems);

    QWidget* pane_;
    QVBoxLayout* paneLayout_;
    QToolButton* menuButton_;
    QLineEdit* searchBox_ = nullptr;
    QListWidget* items_;
    QWidget* paneHeader_ = nullptr;
    QWidget* paneFooter_ = nullptr;
    QWidget* content_ = nullptr;
    int openPaneLength_ = 320;
    bool paneOpen_ = true;
    DisplayMode mode_ = DisplayMode::Expanded;
};

} // namespace wexen::settings
