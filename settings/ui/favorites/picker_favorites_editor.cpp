#include "settings/ui/favorites/picker_favorites_editor.h"

#include "settings/backend/diagnostics.h"
#include "settings/backend/errors.h"
#include "settings/backend/settings_path.h"
#include "settings/ui/editors/editor_widgets.h"
#include "settings/ui/controls/panel_fill.h"
#include "settings/ui/controls/flag_scope.h"
#include "settings/ui/editors/flyout.h"
#include "settings/ui/favorites/favorites_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace wexen::settings {

namespace {

constexpr char32_t kFavoriteGlyph = 0xE113; // SymbolIcon 57619
constexpr char32_t kMoveUpGlyph = 0xE74A;
constexpr char32_t kMoveDownGlyph = 0xE74B;
constexpr char32_t kRemoveGlyph = 0xE74D;

void SetFont(QWidget& widget, int pixelSize, bool semiBold) {
    QFont font = widget.font();
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    if (semiBold)
        font.setWeight(QFont::DemiBold);
    widget.setFont(font);
}

QVBoxLayout* Column(QWidget* widget, int spacing, QMargins margins = {}) {
    auto* layout = new QVBoxLayout(widget);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

// The last component of a displayed path, whichever separator it uses.
QString LastComponent(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return path.mid(cut + 1);
}

} // namespace

PickerFavoritesEditor::PickerFavoritesEditor(Host host, Navigation navigation, QLabel* heading)
    : host_(std::move(host)), navigation_(std::move(navigation)), heading_(heading),
      connections_(std::make_unique<QObject>()) {
    view_ = new QScrollArea;
    view_->setObjectName("FavoriteDetailsScroll");
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setWidgetResizable(true);
    detailPanel_ = new QWidget;
    detailPanel_->setObjectName("FavoriteDetails");
    detailLayout_ = Column(detailPanel_, 16);
    detailLayout_->setAlignment(Qt::AlignTop);
    view_->setWidget(detailPanel_);

    BuildPaneHeader();
    BuildPaneFooter();
    if (navigation_.view)
        navigation_.view->setObjectName("FavoritesNavigation");
    if (navigation_.items)
        QObject::connect(navigation_.items, &QListWidget::itemSelectionChanged, connections_.get(), [this] {
            if (!suppress_)
                Handle([this] { RenderSelected(); });
        });
    if (navigation_.SetPaneHeader)
        navigation_.SetPaneHeader(paneHeader_);
    if (navigation_.SetPaneFooter)
        navigation_.SetPaneFooter(paneFooter_);
    RefreshActions();
}

PickerFavoritesEditor::~PickerFavoritesEditor() {
    connections_.reset();
    // Elements that no window took over are the page's own.
    for (QWidget* element : {static_cast<QWidget*>(view_.data()), paneHeader_.data(), paneFooter_.data()})
        if (element && !element->parent())
            delete element;
}

void PickerFavoritesEditor::BuildPaneHeader() {
    paneHeader_ = new QWidget;
    paneHeader_->setObjectName("FavoritesPaneHeader");
    QVBoxLayout* layout = Column(paneHeader_, 8, QMargins(12, 4, 12, 12));
    addButton_ = new QPushButton("Add favorite", paneHeader_);
    addButton_->setObjectName("AddFavorite");
    addButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    countText_ = NewTextLine({}, nullptr, 12, paneHeader_);
    countText_->setObjectName("FavoritesCount");
    Style(*countText_, "SettingsSecondaryTextStyle");
    layout->addWidget(addButton_);
    layout->addWidget(countText_);
    QObject::connect(addButton_, &QPushButton::clicked, connections_.get(), [this] { Handle([this] { Add(); }); });
}

QToolButton* PickerFavoritesEditor::IconButton(char32_t glyph, const char* automationId, const QString& name) {
    auto* button = new QToolButton(paneFooter_);
    button->setObjectName(automationId);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setProperty("glyph", static_cast<uint>(glyph));
    if (host_.GlyphIcon)
        button->setIcon(host_.GlyphIcon(glyph, 14));
    button->setIconSize(QSize(14, 14));
    button->setMinimumWidth(32);
    button->setStyleSheet("QToolButton { padding: 8px; }");
    return button;
}

void PickerFavoritesEditor::BuildPaneFooter() {
    paneFooter_ = new QWidget;
    paneFooter_->setObjectName("FavoritesPaneFooter");
    QVBoxLayout* layout = Column(paneFooter_, 12, QMargins(12, 12, 12, 12));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    moveUpButton_ = IconButton(kMoveUpGlyph, "MoveFavoriteUp", "Move favorite up");
    moveDownButton_ = IconButton(kMoveDownGlyph, "MoveFavoriteDown", "Move favorite down");
    removeButton_ = IconButton(kRemoveGlyph, "RemoveFavorite", "Remove favorite");
    for (QToolButton* button : {moveUpButton_, moveDownButton_, removeButton_})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto* file = new QWidget(paneFooter_);
    QVBoxLayout* fileLayout = Column(file, 4);
    fileNameText_ = Trimmed({});
    fileNameText_->setParent(file);
    fileNameText_->setObjectName("PickerFileName");
    SetFont(*fileNameText_, 0, true);
    filePathText_ = Trimmed({});
    filePathText_->setParent(file);
    filePathText_->setObjectName("PickerFilePath");
    SetFont(*filePathText_, 12, false);
    Style(*filePathText_, "SettingsSecondaryTextStyle");
    fileLayout->addWidget(fileNameText_);
    fileLayout->addWidget(filePathText_);
    layout->addWidget(file);

    changeFileButton_ = new QPushButton("Change file", paneFooter_);
    changeFileButton_->setObjectName("ChangePickerFile");
    layout->addWidget(changeFileButton_, 0, Qt::AlignLeft);
    BuildFlyout(changeFileButton_);

    QObject::connect(moveUpButton_, &QToolButton::clicked, connections_.get(), [this] { Handle([this] { Move(-1); }); });
    QObject::connect(moveDownButton_, &QToolButton::clicked, connections_.get(), [this] { Handle([this] { Move(+1); }); });
    QObject::connect(removeButton_, &QToolButton::clicked, connections_.get(), [this] { Handle([this] { Remove(); }); });
    // The flyout's opening restores the path box to the current file.
    QObject::connect(changeFileButton_, &QPushButton::clicked, connections_.get(), [this] {
        Handle([this] {
            ResetFilePath();
            flyout_->Open();
        });
    });
}

void PickerFavoritesEditor::BuildFlyout(QPushButton* anchor) {
    flyout_ = new Flyout(anchor);
    flyout_->setObjectName("PickerFileFlyout");
    QVBoxLayout* layout = Column(flyout_, 12, QMargins(12, 12, 12, 12));
    flyout_->setFixedWidth(440 + 24);
    auto* title = NewTextLine("Open a favorites file", nullptr, 0, flyout_);
    SetFont(*title, 0, true);
    pathBox_ = new QLineEdit(flyout_);
    pathBox_->setObjectName("PickerConfigPath");
    pathBox_->setAccessibleName("Picker favorites file");
    pathBox_->setPlaceholderText("picker.wexen.toml path");
    pathBox_->setMinimumWidth(240);
    openConfigButton_ = new QPushButton("Open config", flyout_);
    openConfigButton_->setObjectName("OpenPickerConfig");
    layout->addWidget(title);
    layout->addWidget(pathBox_);
    layout->addWidget(openConfigButton_, 0, Qt::AlignLeft);
    QObject::connect(openConfigButton_, &QPushButton::clicked, connections_.get(),
                     [this] { Handle([this] { OpenConfig(); }); });
}

void PickerFavoritesEditor::ValidateSnapshot(const SettingsSnapshot& snapshot) { ValidatePickerSnapshot(snapshot); }

std::string PickerFavoritesEditor::CheckSnapshot(const SettingsSnapshot& snapshot) {
    ValidateSnapshot(snapshot);
    CheckFavoriteFields(snapshot);
    return EncodeFavoritesState(&snapshot);
}

void PickerFavoritesEditor::Load(std::shared_ptr<SettingsSnapshot> snapshot) {
    if (!snapshot)
        throw InvalidDataError("The settings backend omitted its configuration.");
    // Everything that can fail on the snapshot's data runs before it is adopted.
    std::string baseline = CheckSnapshot(*snapshot);
    std::optional<std::string> selectedName;
    if (const auto selected = Selected())
        selectedName = FavoriteName(*selected);

    snapshot_ = std::move(snapshot);
    ResetFilePath();
    nextId_ = -1;
    baseline_ = std::move(baseline);
    Render(query_, selectedName);
}

std::shared_ptr<SettingsFavorite> PickerFavoritesEditor::Selected() const {
    if (!navigation_.items)
        return nullptr;
    const auto selected = navigation_.items->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int row = navigation_.items->row(selected.front());
    return row >= 0 && row < static_cast<int>(itemFavorites_.size()) ? itemFavorites_[row] : nullptr;
}

void PickerFavoritesEditor::Render(const QString& query, const std::optional<std::string>& selectName) {
    const auto selected = Selected();
    Render(query, selectName, selected ? std::optional(selected->Id) : std::nullopt);
}

void PickerFavoritesEditor::Render(const QString& query, const std::optional<std::string>& selectName,
                                   std::optional<std::int64_t> rememberedId) {
    if (!snapshot_ || !snapshot_->Favorites || !navigation_.items)
        return;
    query_ = query;

    const SettingsFavoriteList& favorites = *snapshot_->Favorites;
    const bool rebuild = !std::equal(itemFavorites_.begin(), itemFavorites_.end(), favorites.begin(),
                                     favorites.end()) ||
                         navigation_.items->count() != static_cast<int>(favorites.size());
    if (rebuild)
        RebuildList(rememberedId, selectName);

    for (int row = 0; row < navigation_.items->count(); ++row)
        navigation_.items->item(row)->setHidden(!FavoriteMatches(*itemFavorites_[row], query_));
    const bool reselected = SelectShown();

    if (rebuild || reselected || !Selected())
        RenderSelected();
    else
        RefreshActions();
}

bool PickerFavoritesEditor::SelectShown() {
    QListWidget& items = *navigation_.items;
    const auto selected = items.selectedItems();
    QListWidgetItem* current = selected.isEmpty() ? nullptr : selected.front();
    if (current && !current->isHidden())
        return false;
    const int first = NearestShownRow(-1, +1);
    QListWidgetItem* shown = first >= 0 ? items.item(first) : nullptr;
    if (shown == current)
        return false;
    FlagScope suppressing(suppress_);
    if (shown) {
        items.setCurrentItem(shown);
    } else {
        items.clearSelection();
        items.setCurrentItem(nullptr);
    }
    return true;
}

int PickerFavoritesEditor::NearestShownRow(int row, int delta) const {
    if (!navigation_.items)
        return -1;
    const int rows = std::min(navigation_.items->count(), static_cast<int>(itemFavorites_.size()));
    for (int next = row + delta; next >= 0 && next < rows; next += delta)
        if (!navigation_.items->item(next)->isHidden())
            return next;
    return -1;
}

void PickerFavoritesEditor::RebuildList(std::optional<std::int64_t> rememberedId,
                                        const std::optional<std::string>& selectName) {
    QListWidget& items = *navigation_.items;
    FlagScope suppressing(suppress_);

    items.clearSelection();
    items.setCurrentItem(nullptr);
    items.clear();
    itemFavorites_.clear();
    QListWidgetItem* chosen = nullptr;
    for (const auto& favorite : *snapshot_->Favorites) {
        auto* item = new QListWidgetItem;
        item->setData(kTagRole, QString::number(favorite->Id));
        item->setData(kAutomationIdRole, "Favorite-" + QString::number(favorite->Id));
        item->setData(kGlyphRole, static_cast<uint>(kFavoriteGlyph));
        item->setData(kLabelRole, QString());
        if (host_.GlyphIcon)
            item->setIcon(host_.GlyphIcon(kFavoriteGlyph, 16));
        items.addItem(item);
        itemFavorites_.push_back(favorite);
        SetItemLabel(*item, *favorite);
        if (!chosen && (selectName ? *selectName == FavoriteName(*favorite) : rememberedId == favorite->Id)) {
            chosen = item;
            items.setCurrentItem(item);
        }
    }
    if (!chosen && items.count() > 0)
        items.setCurrentItem(items.item(0));
}

void PickerFavoritesEditor::SetItemLabel(QListWidgetItem& item, const SettingsFavorite& favorite) {
    const QString name = ToQString(FavoriteName(favorite));
    QWidget* label = ListLabel(favorite);
    item.setData(Qt::AccessibleTextRole, name);
    item.setToolTip(ToolTip(name));
    item.setSizeHint(label->sizeHint());
    navigation_.items->setItemWidget(&item, label); // the previous label goes
}

QWidget* PickerFavoritesEditor::ListLabel(const SettingsFavorite& favorite) const {
    auto* panel = new QWidget;
    panel->setObjectName("FavoriteListLabel");
    QVBoxLayout* layout = Column(panel, 2, QMargins(0, 4, 0, 4));
    QLabel* name = Trimmed(ToQString(FavoriteName(favorite)));
    name->setObjectName("FavoriteListName");
    layout->addWidget(name);
    const std::string description = FavoriteDescription(favorite);
    if (!description.empty()) {
        QLabel* line = Trimmed(ToQString(description));
        line->setObjectName("FavoriteListDescription");
        SetFont(*line, 12, false);
        Style(*line, "SettingsSecondaryTextStyle");
        layout->addWidget(line);
    }
    return panel;
}

void PickerFavoritesEditor::ClearDetails() {
    // Out of sight at once; deleted together once the event that led here has ended.
    DiscardedWidgets discarded;
    for (int index = detailLayout_->count() - 1; index >= 0; --index) {
        QLayoutItem* entry = detailLayout_->takeAt(index);
        if (QWidget* widget = entry->widget())
            discarded.Add(widget);
        delete entry;
    }
}

void PickerFavoritesEditor::SetHeading(const QString& text, bool withToolTip) {
    if (!heading_)
        return;
    heading_->setText(text);
    heading_->setToolTip(withToolTip ? ToolTip(text) : QString());
}

void PickerFavoritesEditor::RenderSelected() {
    PanelFill fill(*detailPanel_); // the cards go in together, laid out once
    ClearDetails();
    if (const auto favorite = Selected()) {
        SetHeading(ToQString(FavoriteName(*favorite)), true);
        view_->verticalScrollBar()->setValue(0);
        for (const FavoriteDetailGroup& group : kFavoriteDetailGroups)
            detailLayout_->addWidget(Card(DetailGroup(*favorite, group)));
    } else {
        SetHeading("Picker favorites", false);
        auto* empty = NewTextLine(query_.isEmpty() ? "No favorites yet. Add a favorite to get started."
                                                   : "No favorites match your search.",
                                  nullptr, 0, detailPanel_);
        empty->setObjectName("FavoritesEmptyText");
        empty->setWordWrap(true);
        detailLayout_->addWidget(empty);
    }
    RefreshActions();
}

QWidget* PickerFavoritesEditor::DetailGroup(const SettingsFavorite& favorite,
                                            const FavoriteDetailGroup& group) const {
    // The cards first: a field that cannot make one leaves nothing behind.
    std::vector<std::unique_ptr<QWidget>> cards;
    for (std::string_view key : group.keys)
        if (!key.empty())
            cards.emplace_back(host_.FieldEditor(FavoriteField(favorite, key)));
    auto* panel = new QWidget;
    QVBoxLayout* layout = Column(panel, 16);
    auto* title = NewTextLine(ToQString(group.title), nullptr, 16, panel);
    SetFont(*title, 16, true);
    layout->addWidget(title);
    for (auto& card : cards)
        layout->addWidget(card.release());
    return panel;
}

QWidget* PickerFavoritesEditor::Card(QWidget* child) const {
    auto* border = new QFrame;
    QVBoxLayout* layout = Column(border, 0, QMargins(20, 20, 20, 20));
    layout->addWidget(child);
    Style(*border, "SettingsCardStyle");
    return border;
}

int PickerFavoritesEditor::IndexOf(std::int64_t id) const {
    if (!snapshot_ || !snapshot_->Favorites)
        return -1;
    const auto& favorites = *snapshot_->Favorites;
    const auto found = std::find_if(favorites.begin(), favorites.end(),
                                    [id](const auto& favorite) { return favorite && favorite->Id == id; });
    return found == favorites.end() ? -1 : static_cast<int>(found - favorites.begin());
}

int PickerFavoritesEditor::VisibleItems() const {
    int visible = 0;
    if (navigation_.items)
        for (int row = 0; row < navigation_.items->count(); ++row)
            visible += navigation_.items->item(row)->isHidden() ? 0 : 1;
    return visible;
}

void PickerFavoritesEditor::RefreshActions() {
    const int n = snapshot_ && snapshot_->Favorites ? static_cast<int>(snapshot_->Favorites->size()) : 0;
    const auto selected = Selected();
    const int i = selected ? IndexOf(selected->Id) : -1;
    const auto maximum = snapshot_ ? snapshot_->MaximumFavorites : std::nullopt;
    addButton_->setEnabled(maximum && n < *maximum);
    removeButton_->setEnabled(i >= 0);
    moveUpButton_->setEnabled(i >= 0 && NearestShownRow(i, -1) >= 0);
    moveDownButton_->setEnabled(i >= 0 && NearestShownRow(i, +1) >= 0);
    countText_->setText(snapshot_ ? FavoritesCountText(n, VisibleItems()) : QString());
}

void PickerFavoritesEditor::FieldChanged() {
    if (const auto favorite = Selected()) {
        const QString name = ToQString(FavoriteName(*favorite));
        SetItemLabel(*navigation_.items->selectedItems().front(), *favorite);
        SetHeading(name, true);
    }
    if (host_.StatusChanged)
        host_.StatusChanged();
}

bool PickerFavoritesEditor::Dirty() const noexcept {
    if (!snapshot_)
        return false;
    try {
        return EncodeFavoritesState(snapshot_.get()) != baseline_;
    } catch (...) {
        return true;
    }
}

void PickerFavoritesEditor::ResetFilePath() {
    const std::string path = snapshot_ && snapshot_->Path ? *snapshot_->Path : std::string();
    const QString display = ToQString(SettingsPath::ForDisplay(path));
    pathBox_->setText(display);
    filePathText_->setText(display);
    fileNameText_->setText(LastComponent(display));
    filePathText_->setToolTip(ToolTip(display));
    fileNameText_->setToolTip(ToolTip(display));
}

QWidget* PickerFavoritesEditor::View() const { return view_; }

void PickerFavoritesEditor::Add() {
    if (!snapshot_ || !snapshot_->Favorites || !snapshot_->FavoriteTemplate)
        return;
    const int n = static_cast<int>(snapshot_->Favorites->size());
    if (snapshot_->MaximumFavorites && n >= *snapshot_->MaximumFavorites)
        return;
    // The copy is complete before anything changes.
    auto fields = CopyFavoriteTemplate(*snapshot_->FavoriteTemplate);
    auto favorite = std::make_shared<SettingsFavorite>(nextId_, std::move(fields));
    CheckFavoriteFields(*favorite);
    FavoriteField(*favorite, "name")->Input = NewFavoriteName(*snapshot_->Favorites);
    --nextId_;
    SettingsFavoriteList favorites = *snapshot_->Favorites;
    favorites.push_back(favorite);
    snapshot_->Favorites = std::move(favorites);

    if (host_.ClearSearch)
        host_.ClearSearch();
    Render({});
    const int row = static_cast<int>(itemFavorites_.size()) - 1;
    if (row >= 0 && itemFavorites_[row] == favorite)
        navigation_.items->setCurrentItem(navigation_.items->item(row)); // renders its cards
    if (navigation_.IsExpanded && !navigation_.IsExpanded() && navigation_.ClosePane)
        navigation_.ClosePane();
    RefreshActions();
    if (host_.StatusChanged)
        host_.StatusChanged();
}

void PickerFavoritesEditor::Remove() {
    const auto selected = Selected();
    if (!snapshot_ || !snapshot_->Favorites || !selected)
        return;
    // The next favorite shown takes the selection, else the one shown before it.
    const int row = IndexOf(selected->Id);
    int next = NearestShownRow(row, +1);
    if (next < 0)
        next = NearestShownRow(row, -1);
    const auto nextId = next >= 0 ? std::optional(itemFavorites_[next]->Id) : std::nullopt;
    SettingsFavoriteList favorites;
    for (const auto& favorite : *snapshot_->Favorites)
        if (!favorite || favorite->Id != selected->Id)
            favorites.push_back(favorite);
    snapshot_->Favorites = std::move(favorites);
    Render(query_, std::nullopt, nextId);
    if (host_.StatusChanged)
        host_.StatusChanged();
}

void PickerFavoritesEditor::Move(int delta) {
    const auto selected = Selected();
    if (!snapshot_ || !snapshot_->Favorites || !selected)
        return;
    auto& favorites = *snapshot_->Favorites;
    const int i = IndexOf(selected->Id);
    // Past the neighbour the person sees; favorites the search hides stay in place.
    const int j = i < 0 ? -1 : NearestShownRow(i, delta);
    if (i < 0 || j < 0 || j >= static_cast<int>(favorites.size()))
        return;
    std::swap(favorites[i], favorites[j]);
    Render(query_);
    if (host_.StatusChanged)
        host_.StatusChanged();
}

void PickerFavoritesEditor::OpenConfig() {
    const std::string path = ToUtf8(pathBox_->text());
    flyout_->hide();
    if (host_.SwitchFile)
        host_.SwitchFile(path);
}

void PickerFavoritesEditor::Style(QWidget& widget, std::string_view key) const {
    if (host_.ApplyStyle)
        host_.ApplyStyle(widget, key);
    else
        SetStyleKey(&widget, std::string(key).c_str());
}

QLabel* PickerFavoritesEditor::Trimmed(const QString& text) const {
    if (host_.TrimmedText)
        return host_.TrimmedText(text);
    return NewTextLine(text, nullptr, 0, nullptr);
}

QString PickerFavoritesEditor::ToolTip(const QString& text) const {
    // Without the window's helper, every tooltip is escaped: Qt would read markup in it.
    return host_.PlainToolTip ? host_.PlainToolTip(text)
                              : "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

void PickerFavoritesEditor::Handle(const std::function<void()>& handler) {
    if (host_.RunHandler) {
        host_.RunHandler(handler);
        return;
    }
    try {
        handler();
    } catch (...) {
        SettingsDiagnostics::Write(std::current_exception());
    }
}

} // namespace wexen::settings
