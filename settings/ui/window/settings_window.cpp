// SettingsWindow: the element tree (title bar, navigation pane, page, footer),
// its events, and the window's fixed texts and styles.
#include "settings/ui/window/settings_window.h"

#include "settings/ui/controls/busy_indicator.h"
#include "settings/ui/controls/content_host.h"
#include "settings/ui/controls/elided_label.h"
#include "settings/ui/controls/glyph_icon.h"
#include "settings/ui/controls/notice_bar.h"
#include "settings/ui/editors/editor_host.h"
#include "settings/ui/favorites/picker_favorites_editor.h"
#include "settings/ui/form/settings_form.h"
#include "settings/ui/window/focus_keeper.h"
#include "settings/ui/window/sections.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>

namespace wexen::settings {

namespace {

QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SetSemiBold(QWidget& widget, int pixelSize = 0) {
    QFont font = widget.font();
    font.setWeight(QFont::DemiBold);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    widget.setFont(font);
}

QPushButton* CommandButton(const QString& text, const char* automationId, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(automationId);
    button->setAccessibleName(text);
    return button;
}

} // namespace

SettingsWindow::SettingsWindow(std::string launchPath, std::optional<std::string> pickerPath,
                               bool pickerPage, ClientFactory clientFactory)
    : launchPath_(std::move(launchPath)), pickerPath_(std::move(pickerPath)),
      pickerPage_(pickerPage), clientFactory_(std::move(clientFactory)) {
    // The client comes first, then the elements.
    client_ = NewClient();
    focusKeeper_ = std::make_unique<FocusKeeper>(*this);

    setObjectName("SettingsWindow");
    rootGrid_ = new QWidget(this);
    rootGrid_->setObjectName("SettingsRoot");
    // No Mica on this platform: the root takes the fallback background.
    ApplyStyle(*rootGrid_, ThemeStyle("SettingsFallbackRootStyle"));
    auto* rows = new QVBoxLayout(rootGrid_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    BuildTitleBar();
    BuildNavigation();
    BuildPage();
    BuildFooter();
    BuildForm();
    // The favorites page takes over the pane and the heading before anything is wired.
    if (pickerPage_)
        BuildFavoritesPage();
    rows->addWidget(titleBar_);
    rows->addWidget(navigation_, 1);
    rows->addWidget(footer_);

    WireEvents();
    if (!pickerPage_)
        AddSectionItems();

    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(rootGrid_);
    // The title bar theme follows the page only where the title bar can be
    // customised; here the system title bar is used, so there is nothing to apply.

    heading_->setText(pickerPage_ ? "Picker favorites" : "Settings");
    pageDescription_->setText("Loading your configuration...");
    auto* ringHolder = new QWidget(fieldsPanel_);
    ringHolder->setObjectName("LoadingHolder");
    auto* ringLayout = new QHBoxLayout(ringHolder);
    ringLayout->setContentsMargins(0, 32, 0, 0);
    auto* ring = new BusyIndicator(ringHolder);
    ring->setObjectName("LoadingRing");
    ring->setFixedSize(32, 32);
    ring->SetActive(true);
    ringLayout->addWidget(ring, 0, Qt::AlignHCenter);
    fieldsPanel_->layout()->addWidget(ringHolder);

    const QString icon = QCoreApplication::applicationDirPath() + "/wexen.ico";
    if (QFile::exists(icon))
        setWindowIcon(QIcon(icon));

    ResizeToDesktop();
    RefreshStatus();
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::BuildTitleBar() {
    titleBar_ = new QWidget(rootGrid_);
    titleBar_->setObjectName("TitleBar");
    titleBar_->setFixedHeight(48);
    auto* row = new QHBoxLayout(titleBar_);
    row->setContentsMargins(20, 0, 140, 0);
    row->setSpacing(12);
    row->addWidget(new FontIcon(0xE713, 18, titleBar_), 0, Qt::AlignVCenter);
    auto* title = PlainLabel(WindowTitle(), titleBar_);
    title->setObjectName("TitleBarText");
    SetSemiBold(*title);
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

void SettingsWindow::BuildNavigation() {
    navigation_ = new NavigationView(rootGrid_);
    navigation_->setObjectName("SettingsNavigation");
    navigation_->SetOpenPaneLength(220);

    searchBox_ = new QLineEdit;
    searchBox_->setObjectName("SearchSettings");
    const QString placeholder = pickerPage_ ? "Search favorites" : "Search settings";
    searchBox_->setPlaceholderText(placeholder);
    searchBox_->setAccessibleName(placeholder);
    searchBox_->setMinimumHeight(32);
    QAction* query = searchBox_->addAction(GlyphIcon(0xE11A), QLineEdit::TrailingPosition);
    query->setObjectName("QueryIcon");
    query->setProperty("glyph", 0xE11Au);
    navigation_->SetSearchBox(searchBox_);
}

void SettingsWindow::BuildPage() {
    auto* page = new QWidget(navigation_);
    page->setObjectName("SettingsPage");
    auto* rows = new QVBoxLayout(page);
    rows->setContentsMargins(28, 16, 28, 20);
    rows->setSpacing(8);

    headerPanel_ = new QWidget(page);
    headerPanel_->setObjectName("HeaderPanel");
    auto* header = new QVBoxLayout(headerPanel_);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    heading_ = new ElidedLabel({}, headerPanel_);
    heading_->setObjectName("SettingsHeading");
    SetSemiBold(*heading_, 28);
    pageDescription_ = PlainLabel({}, headerPanel_);
    pageDescription_->setObjectName("PageDescription");
    pageDescription_->setWordWrap(true);
    ApplyStyle(*pageDescription_, ThemeStyle("SettingsSecondaryTextStyle"));
    header->addWidget(heading_);
    header->addWidget(pageDescription_);

    noticeBar_ = new NoticeBar(page);
    noticeBar_->setObjectName("SettingsFeedback");
    noticeBar_->setAccessibleName("Notice");
    // The bar's top margin of 16 goes with it when it is closed.
    noticeBar_->setStyleSheet(noticeBar_->styleSheet() +
                              " wexen--settings--NoticeBar { margin-top: 16px; }");

    contentHost_ = new ContentHost(page);
    contentHost_->setObjectName("SettingsContent");
    contentHost_->layout()->setContentsMargins(0, 12, 0, 0);

    contentGrid_ = new QWidget;
    contentGrid_->setObjectName("ContentGrid");
    contentGridLayout_ = new QVBoxLayout(contentGrid_);
    contentGridLayout_->setContentsMargins(0, 0, 0, 0);
    contentGridLayout_->setSpacing(0);
    previewBorder_ = new QFrame(contentGrid_);
    previewBorder_->setObjectName("AppearancePreviewBlock");
    previewBorder_->setMaximumHeight(300);
    ApplyStyle(*previewBorder_, ThemeStyle("SettingsCardStyle"));
    auto* previewLayout = new QVBoxLayout(previewBorder_);
    previewLayout->setContentsMargins(20, 16, 20, 16);
    previewBorder_->setVisible(false);

    fieldsScroll_ = new QScrollArea(contentGrid_);
    fieldsScroll_->setObjectName("SettingsPropertiesScroll");
    fieldsScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    fieldsScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fieldsScroll_->setFrameShape(QFrame::NoFrame);
    fieldsScroll_->setWidgetResizable(true);
    // No style sheet here: one on an ancestor would send every card through
    // the style-sheet engine.
    fieldsScroll_->viewport()->setAutoFillBackground(false);
    fieldsPanel_ = new QWidget;
    fieldsPanel_->setObjectName("SettingsFields");
    auto* fields = new QVBoxLayout(fieldsPanel_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(8);
    fields->setAlignment(Qt::AlignTop);
    fieldsScroll_->setWidget(fieldsPanel_);
    fieldsPanel_->setAutoFillBackground(false); // setWidget turned it on

    contentGridLayout_->addWidget(previewBorder_, 0);
    contentGridLayout_->addWidget(fieldsScroll_, 1);
    contentHost_->SetContent(contentGrid_);

    rows->addWidget(headerPanel_);
    rows->addWidget(noticeBar_);
    rows->addWidget(contentHost_, 1);
    navigation_->SetContent(page);
}

void SettingsWindow::BuildFooter() {
    footer_ = new QFrame(rootGrid_);
    footer_->setObjectName("SettingsFooter");
    ApplyStyle(*footer_, ThemeStyle("SettingsFooterStyle"));
    auto* grid = new QGridLayout(footer_);
    grid->setContentsMargins(24, 16, 24, 16);
    grid->setHorizontalSpacing(16);
    statusText_ = PlainLabel({}, footer_);
    statusText_->setObjectName("SettingsStatus");
    ApplyStyle(*statusText_, ThemeStyle("SettingsSecondaryTextStyle"));
    grid->addWidget(statusText_, 0, 0, Qt::AlignVCenter);
    grid->setColumnStretch(0, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    openButton_ = CommandButton("Open TOML", "OpenToml", footer_);
    reloadButton_ = CommandButton("Reload", "Reload", footer_);
    saveButton_ = CommandButton(pickerPage_ ? "Save favorites" : "Save", "Save", footer_);
    ApplyStyle(*saveButton_, ThemeStyle("AccentButtonStyle"));
    saveButton_->setMinimumWidth(96);
    buttons->addWidget(openButton_);
    buttons->addWidget(reloadButton_);
    buttons->addWidget(saveButton_);
    grid->addLayout(buttons, 0, 1);
}

void SettingsWindow::WireEvents() {
    // The section handler is attached before the items exist.
    if (!pickerPage_)
        connect(navigation_, &NavigationView::SelectionChanged, this,
                [this](QListWidgetItem* item) { OnSectionSelected(item); });
    // textEdited is the user's typing only; setText from code does not re-render.
    connect(searchBox_, &QLineEdit::textEdited, this, [this] {
        RunHandler([this] { RenderFields(); });
        if (pickerPage_)
            searchBox_->setFocus(Qt::OtherFocusReason);
    });
    connect(navigation_, &NavigationView::DisplayModeChanged, this,
            [this](NavigationView::DisplayMode mode) {
                const int indent =
                    mode == NavigationView::DisplayMode::Minimal ? navigation_->CompactPaneLength() : 0;
                headerPanel_->setContentsMargins(indent, 0, 0, 0);
            });
    connect(saveButton_, &QPushButton::clicked, this,
            [this] { Launch([](SettingsWindow* w) -> QCoro::Task<> { co_await w->SaveAsync(); }(this)); });
    connect(reloadButton_, &QPushButton::clicked, this, [this] { Launch(ReloadAsync()); });
    connect(openButton_, &QPushButton::clicked, this, [this] { Launch(OpenFileAsync()); });
    AddAccelerator(Qt::Key_S, [this]() -> QCoro::Task<> { co_await SaveAsync(); });
    AddAccelerator(Qt::Key_F, [this]() -> QCoro::Task<> {
        navigation_->SetPaneOpen(true);
        searchBox_->setFocus(Qt::ShortcutFocusReason);
        co_return;
    });
}

void SettingsWindow::AddSectionItems() {
    suppressChanges_ = true;
    for (const SectionInfo& section : Sections()) {
        const QString key = QString::fromUtf8(section.key.data(), section.key.size());
        auto* item = navigation_->AddItem(QString::fromStdString(Label(section.key)), key,
                                          section.glyph, "Section-" + key);
        if (section.key == currentSection_)
            navigation_->SelectItem(item);
    }
    suppressChanges_ = false;
}

void SettingsWindow::OnSectionSelected(QListWidgetItem* item) {
    if (suppressChanges_ || !item)
        return;
    currentSection_ = item->data(NavigationView::kTagRole).toString().toStdString();
    searchBox_->setText({});
    Launch(LoadActiveAsync());
}

void SettingsWindow::AddAccelerator(Qt::Key key, std::function<QCoro::Task<>()> handler) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), rootGrid_);
    shortcut->setContext(Qt::WindowShortcut);
    // A shortcut's activation is the handled event; then the handler runs.
    connect(shortcut, &QShortcut::activated, this,
            [this, handler = std::move(handler)] { Launch(handler()); });
}

QString SettingsWindow::WindowTitle() const {
    return pickerPage_ ? "Picker favorites" : "Wexen Settings";
}

AppStyle SettingsWindow::ThemeStyle(std::string_view key) { return FindStyle(key); }

std::string SettingsWindow::Label(std::string_view key) { return settings::Label(key); }

std::string SettingsWindow::SectionDescription(std::string_view key) {
    return settings::SectionDescription(key);
}

QString SettingsWindow::SectionGlyph(std::string_view key) {
    return QString(QChar(static_cast<char16_t>(settings::SectionGlyph(key))));
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    OnClosing(*event);
    if (event->isAccepted())
        OnClosed();
}

} // namespace wexen::settings
