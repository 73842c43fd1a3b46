// FontSelectionControl: the element tree, the font catalog, the family
// flyout, the weight list and the life cycle. The preview pass, its cache
// and the thumbnails are in font_preview.cpp.
#include "settings/ui/appearance/font_selection_control.h"

#include "settings/backend/errors.h"
#include "settings/ui/appearance/appearance_widgets.h"
#include "settings/ui/appearance/font_texts.h"
#include "settings/ui/appearance/shared_catalog.h"
#include "settings/ui/appearance/theme_preview_control.h"
#include "settings/ui/controls/elided_label.h"
#include "settings/ui/controls/plain_text.h"
#include "settings/ui/controls/flag_scope.h"
#include "settings/ui/editors/flyout.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace wexen::settings {

namespace {

QString ToQ(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
QString ToQ(const std::string& text) { return ToQ(std::string_view(text)); }
QString ToQ(const NullableText& text) { return text ? ToQ(*text) : QString(); }

// The glyph of the family button's chevron (a downward chevron).
constexpr char32_t kChevronGlyph = 0xE70D;

QCoro::Task<> Guarded(QCoro::Task<> operation, std::function<void(std::exception_ptr)> unhandled) {
    std::exception_ptr escaped;
    try {
        co_await std::move(operation);
    } catch (...) {
        escaped = std::current_exception();
    }
    if (escaped && unhandled)
        unhandled(escaped);
}

} // namespace

void AppearanceHost::ReportHandlerError(std::exception_ptr error) const noexcept {
    try {
        if (IsOperationalError && IsOperationalError(error)) {
            if (ShowError)
                ShowError(error);
        } else if (ReportUnhandledError) {
            ReportUnhandledError(error);
        }
    } catch (...) {
        // The error display itself failed; nothing is left to tell.
    }
}

template <typename Handler>
void FontSelectionControl::Handle(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        host_.ReportHandlerError(std::current_exception());
    }
}

void FontSelectionControl::Launch(QCoro::Task<> operation) {
    Guarded(std::move(operation), host_.ReportUnhandledError); // runs on; frees itself at the end
}

FontSelectionControl::FontSelectionControl(std::shared_ptr<SettingsSnapshot> snapshot, AppearanceHost host,
                                           ThemePreviewControl& theme)
    : snapshot_(std::move(snapshot)), host_(std::move(host)) {
    for (const char* key : {"font_family", "font_weight", "font_size", "line_height", "theme", "foreground",
                            "background"})
        Field(key);
    const auto style = [this](QWidget& widget) {
        if (host_.ApplyStyle)
            host_.ApplyStyle(widget, "SettingsSecondaryTextStyle");
    };

    auto view = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(NewPlainText(QStringLiteral("Appearance"), 16, true));
    QLabel* intro = NewPlainText(QStringLiteral("Adjust your theme and typography. The preview above follows your "
                                                "draft; changes apply after restarting Wexen."));
    intro->setWordWrap(true);
    style(*intro);
    layout->addWidget(intro);

    noticeBlock_ = NewPlainText(QString());
    noticeBlock_->setWordWrap(true);
    noticeBlock_->setObjectName(QStringLiteral("FontPreviewNotice"));
    style(*noticeBlock_);
    noticeBlock_->hide();
    layout->addWidget(noticeBlock_);

    layout->addWidget(NewPlainText(QStringLiteral("Theme"), 0, true));
    theme.View()->setObjectName(QStringLiteral("terminal.theme.Editor"));
    layout->addWidget(theme.View());

    layout->addWidget(NewPlainText(QStringLiteral("Font family"), 0, true));
    familyButton_ = new QPushButton;
    familyButton_->setObjectName(QStringLiteral("terminal.font_family"));
    familyButton_->setAccessibleName(QStringLiteral("Font family"));
    familyButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* buttonContent = new QHBoxLayout(familyButton_);
    buttonContent->setContentsMargins(10, 0, 10, 0);
    buttonContent->setSpacing(12);
    familyLabel_ = new ElidedLabel;
    familyLabel_->setObjectName(QStringLiteral("FontFamilyLabel"));
    familyLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    buttonContent->addWidget(familyLabel_, 1, Qt::AlignVCenter);
    auto* chevron = NewPlainText(QString(QChar(0x2304)), 12);
    chevron->setProperty("glyph", static_cast<uint>(kChevronGlyph));
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    buttonContent->addWidget(chevron, 0, Qt::AlignVCenter);
    familyButton_->setMinimumHeight(32);
    layout->addWidget(familyButton_);

    layout->addWidget(NewPlainText(QStringLiteral("Weight"), 0, true));
    weightBox_ = new QComboBox;
    weightBox_->setObjectName(QStringLiteral("FontWeight"));
    weightBox_->setAccessibleName(QStringLiteral("Font weight"));
    weightBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(weightBox_);

    QWidget* weightEditor = host_.CreateNumericInput(FieldPtr("font_weight"));
    weightEditor->setObjectName(QStringLiteral("terminal.font_weight.Editor"));
    exactWeightBox_ = weightEditor->findChild<QLineEdit*>(QStringLiteral("terminal.font_weight"));
    auto* exactWeight = new Expander(QStringLiteral("Exact weight"), weightEditor);
    exactWeight->setObjectName(QStringLiteral("FontExactWeight"));
    layout->addWidget(exactWeight);

    for (const auto& [key, heading] : {std::pair{"font_size", "Size (logical pixels)"},
                                       std::pair{"line_height", "Line height (logical pixels)"}}) {
        layout->addWidget(NewPlainText(QString::fromLatin1(heading), 0, true));
        QWidget* editor = host_.CreateNumericInput(FieldPtr(key));
        editor->setObjectName(QStringLiteral("terminal.") + QString::fromLatin1(key) + QStringLiteral(".Editor"));
        layout->addWidget(editor);
    }
    QLabel* footnote = NewPlainText(QStringLiteral("Nerd Font icons use Wexen's bundled symbol font. This color and "
                                                   "typography preview does not simulate glow or transparency."),
                                    12);
    footnote->setWordWrap(true);
    style(*footnote);
    layout->addWidget(footnote);

    // The family flyout.
    familyFlyout_ = new Flyout(familyButton_);
    auto* flyoutLayout = new QVBoxLayout(familyFlyout_);
    flyoutLayout->setContentsMargins(12, 12, 12, 12);
    flyoutPanel_ = new QWidget;
    flyoutLayout->addWidget(flyoutPanel_);
    auto* panel = new QVBoxLayout(flyoutPanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(10);
    flyoutPanel_->setFixedWidth(440);
    familySearchBox_ = new QLineEdit;
    familySearchBox_->setObjectName(QStringLiteral("FontSearch"));
    familySearchBox_->setPlaceholderText(QStringLiteral("Search monospace fonts or type a family name"));
    familySearchBox_->setAccessibleName(familySearchBox_->placeholderText());
    panel->addWidget(familySearchBox_);
    matchCountBlock_ = NewPlainText(QString());
    matchCountBlock_->setObjectName(QStringLiteral("FontMatchCount"));
    panel->addWidget(matchCountBlock_);
    familyList_ = new QListWidget;
    familyList_->setObjectName(QStringLiteral("FontFamilies"));
    familyList_->setAccessibleName(QStringLiteral("Font families"));
    familyList_->setFixedHeight(320);
    familyList_->setSelectionMode(QAbstractItemView::SingleSelection);
    panel->addWidget(familyList_);
    useTypedButton_ = new QPushButton(QStringLiteral("Use typed family name"));
    useTypedButton_->setObjectName(QStringLiteral("UseTypedFont"));
    panel->addWidget(useTypedButton_);
    retryButton_ = new QPushButton(QStringLiteral("Retry font discovery"));
    retryButton_->setObjectName(QStringLiteral("RetryFonts"));
    retryButton_->hide();
    panel->addWidget(retryButton_);

    // The preview.
    auto preview = std::make_unique<QWidget>();
    preview->setObjectName(QStringLiteral("AppearancePreview"));
    auto* grid = new QVBoxLayout(preview.get());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    previewFrame_ = new QFrame;
    previewFrame_->setObjectName(QStringLiteral("FontPreviewFrame"));
    previewFrame_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* frameLayout = new QVBoxLayout(previewFrame_);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    previewImage_ = new PreviewImage;
    previewImage_->setObjectName(QStringLiteral("FontPreviewImage"));
    frameLayout->addWidget(previewImage_);
    grid->addWidget(previewFrame_, 1);
    summaryBlock_ = NewPlainText(QStringLiteral("Loading font preview..."));
    summaryBlock_->setObjectName(QStringLiteral("FontPreviewSummary"));
    summaryBlock_->setWordWrap(true);
    summaryBlock_->setMaximumHeight(2 * summaryBlock_->fontMetrics().lineSpacing() + 2);
    style(*summaryBlock_);
    grid->addWidget(summaryBlock_, 0);

    debounceTimer_.setSingleShot(true);
    debounceTimer_.setInterval(kPreviewDebounceMs);
    thumbnailTimer_.setSingleShot(true);
    thumbnailTimer_.setInterval(kThumbnailDelayMs);

    view_ = view.release();
    previewGrid_ = preview.release();

    // Handlers: this control is the context of each, so none outlives it.
    connect(&debounceTimer_, &QTimer::timeout, this, [this] {
        debounceTimer_.stop();
        Launch(PreviewAsync());
    });
    connect(&thumbnailTimer_, &QTimer::timeout, this, [this] { Handle([this] { QueueShownThumbnails(); }); });
    connect(familyList_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ScheduleThumbnails(); });
    connect(familyButton_, &QPushButton::clicked, this, [this] { Handle([this] { OpenFamilyFlyout(); }); });
    connect(familySearchBox_, &QLineEdit::textChanged, this, [this] { Handle([this] { Filter(); }); });
    connect(familyList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        Handle([this, item] {
            const QVariant tag = item ? item->data(Qt::UserRole) : QVariant();
            if (tag.isValid() && catalog_ && tag.toULongLong() < catalog_->size())
                Choose((*catalog_)[tag.toULongLong()].Family.value_or(""));
        });
    });
    connect(useTypedButton_, &QPushButton::clicked, this, [this] {
        Handle([this] { Choose(std::string(TrimBlanks(familySearchBox_->text().toStdString()))); });
    });
    connect(retryButton_, &QPushButton::clicked, this, [this] {
        Handle([this] {
            catalogRequest_.reset();
            Launch(CatalogAsync());
        });
    });
    connect(weightBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        Handle([this, index] { ChooseWeight(index); });
    });
    familyList_->installEventFilter(this);
    familyList_->viewport()->installEventFilter(this);
    familyFlyout_->installEventFilter(this);
    previewGrid_->installEventFilter(this);
    previewFrame_->installEventFilter(this);

    Refresh();
    Filter();
}

FontSelectionControl::~FontSelectionControl() {
    Dispose();
    // The window never shows this preview again; the card takes the view.
    delete previewGrid_.data();
    if (view_ && !view_->parent())
        delete view_.data();
}

std::shared_ptr<SettingsField> FontSelectionControl::FieldPtr(std::string_view key) const {
    const std::string id = "terminal." + std::string(key);
    if (snapshot_ && snapshot_->Fields)
        for (const auto& field : *snapshot_->Fields)
            if (field && field->Id() == id)
                return field;
    throw InvalidOperationError("The settings backend omitted the " + id + " field.");
}

SettingsField& FontSelectionControl::Field(std::string_view key) const { return *FieldPtr(key); }

// ---------------------------------------------------------------- life cycle

void FontSelectionControl::Activate() {
    active_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (disposed_ || !active_)
                return;
            Launch(CatalogThenRefreshAsync());
        },
        Qt::QueuedConnection);
}

void FontSelectionControl::Deactivate() {
    active_ = false;
    debounceTimer_.stop();
    ++previewGeneration_;
}

void FontSelectionControl::Dispose() {
    if (disposed_)
        return;
    disposed_ = true;
    debounceTimer_.stop();
    thumbnailTimer_.stop();
    thumbnailQueue_.clear();
    WatchRoot(nullptr);
    cache_.Clear();
    ++previewGeneration_;
}

void FontSelectionControl::WatchRoot(QWidget* root) {
    if (watchedRoot_)
        watchedRoot_->removeEventFilter(this);
    watchedRoot_ = root;
    if (root)
        root->installEventFilter(this);
}

std::optional<double> FontSelectionControl::WindowScale(const QWidget* widget) const {
    if (!widget || !widget->window()->isVisible())
        return std::nullopt;
    return widget->devicePixelRatioF();
}

bool FontSelectionControl::eventFilter(QObject* watched, QEvent* event) {
    if (disposed_)
        return false;
    if (watched == previewGrid_) {
        switch (event->type()) {
        case QEvent::Show: // loaded
            Handle([this] {
                WatchRoot(previewGrid_->window() != previewGrid_ ? previewGrid_->window() : nullptr);
                Launch(CatalogThenRefreshAsync());
            });
            break;
        case QEvent::Hide: // unloaded
            if (!active_) {
                WatchRoot(nullptr);
                debounceTimer_.stop();
                ++previewGeneration_;
            }
            break;
        case QEvent::Resize: {
            const int width = static_cast<QResizeEvent*>(event)->size().width();
            if (width != static_cast<QResizeEvent*>(event)->oldSize().width())
                Handle([this] { Refresh(); });
            break;
        }
        default:
            break;
        }
    } else if (watched == previewFrame_ && event->type() == QEvent::Resize) {
        Handle([this] { RefreshNotice(); });
    } else if (watched == watchedRoot_ && event->type() == QEvent::Resize) {
        Handle([this] { Refresh(); });
    } else if (watched == familyList_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            bool handled = false;
            Handle([this, &handled] { handled = ChooseFocusedRow(); });
            return handled;
        }
    } else if ((watched == familyFlyout_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) ||
               (watched == familyList_->viewport() && event->type() == QEvent::Resize)) {
        ScheduleThumbnails(); // other rows are shown now
    }
    return false;
}

// ------------------------------------------------------------------ catalog

void FontSelectionControl::StartCatalogRequest() { catalogRequest_ = SharedCatalog::Start(host_.FontCatalogAsync); }

QCoro::Task<> FontSelectionControl::CatalogAsync() {
    if (disposed_ || catalog_)
        co_return;
    QPointer<FontSelectionControl> self(this);
    matchCountBlock_->setText(QStringLiteral("Discovering monospace fonts..."));
    if (!catalogRequest_)
        StartCatalogRequest();
    const std::shared_ptr<SharedCatalog> request = catalogRequest_;
    co_await request->WaitAsync();
    if (!self || disposed_)
        co_return;

    std::exception_ptr failure = request->Error();
    if (!failure && !catalog_) {
        try {
            CheckCatalog(*request->Value());
            catalog_ = *request->Value();
            retryButton_->hide();
            Filter();
            Refresh();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!failure)
        co_return;
    if (!host_.IsOperationalError || !host_.IsOperationalError(failure))
        std::rethrow_exception(failure);
    matchCountBlock_->setText(QStringLiteral("Font discovery failed. Retry or enter a family name."));
    retryButton_->show();
    // Every later wait for this request repeats the text, not the report.
    if (request->TakeFailureReport() && host_.ShowError)
        host_.ShowError(failure);
}

QCoro::Task<> FontSelectionControl::CatalogThenRefreshAsync() {
    QPointer<FontSelectionControl> self(this);
    co_await CatalogAsync();
    if (self && !disposed_)
        Refresh();
}

void FontSelectionControl::Filter() {
    const std::string text = familySearchBox_->text().toStdString();
    const std::string_view query = TrimBlanks(text);
    useTypedButton_->setEnabled(!query.empty());
    if (!catalog_)
        return;
    familyList_->clear();
    std::size_t matches = 0;
    for (std::size_t i = 0; i < catalog_->size(); ++i)
        if (MatchesFamilySearch((*catalog_)[i], query)) {
            ++matches;
            AddFamilyRow(i);
        }
    matchCountBlock_->setText(ToQ(MatchCountText(matches)));
    ScheduleThumbnails();
}

void FontSelectionControl::AddFamilyRow(std::size_t catalogIndex) {
    const FontFamilyInfo& entry = (*catalog_)[catalogIndex];
    auto* item = new QListWidgetItem;
    item->setData(Qt::UserRole, static_cast<qulonglong>(catalogIndex));
    item->setData(kRowAutomationIdRole, QStringLiteral("Font-") + ToQ(entry.Family));
    item->setData(Qt::AccessibleTextRole, ToQ(entry.Label));
    item->setToolTip(PlainToolTip(ToQ(entry.Family)));

    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(6, 2, 6, 2);
    rowLayout->setSpacing(8);
    auto* label = new ElidedLabel(ToQ(entry.Label));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    rowLayout->addWidget(label, 1, Qt::AlignVCenter);
    auto* image = new QLabel;
    image->setObjectName(QStringLiteral("FontThumbnail"));
    image->setFixedSize(160, 29);
    image->setAlignment(Qt::AlignCenter);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    rowLayout->addWidget(image);
    item->setSizeHint(QSize(0, 37));
    familyList_->addItem(item);
    familyList_->setItemWidget(item, row);
}

void FontSelectionControl::OpenFamilyFlyout() {
    if (disposed_)
        return;
    const QWidget* root = view_ ? view_->window() : nullptr;
    const std::optional<double> width =
        root && root->isVisible() ? std::optional<double>(root->width()) : std::nullopt;
    flyoutPanel_->setFixedWidth(FamilyFlyoutWidth(width));
    familyFlyout_->Open();
    Launch([](FontSelectionControl* self) -> QCoro::Task<> {
        QPointer<FontSelectionControl> alive(self);
        co_await self->CatalogAsync();
        if (alive && !alive->disposed_)
            alive->familySearchBox_->setFocus(Qt::OtherFocusReason);
    }(this));
}

void FontSelectionControl::Choose(const std::string& name) {
    if (TrimBlanks(name).empty())
        return;
    host_.UpdateField(Field("font_family"), name);
    familyFlyout_->hide();
}

bool FontSelectionControl::ChooseFocusedRow() {
    // Rows are not widgets of their own here: the focused row is the list's
    // current item while the list (or a row inside it) has the focus.
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* at = focus; at; at = at->parentWidget()) {
        if (at != familyList_)
            continue;
        QListWidgetItem* item = familyList_->currentItem();
        const QVariant tag = item ? item->data(Qt::UserRole) : QVariant();
        if (!tag.isValid() || !catalog_ || tag.toULongLong() >= catalog_->size())
            return false;
        Choose((*catalog_)[tag.toULongLong()].Family.value_or(""));
        return true;
    }
    return false;
}

// ------------------------------------------------------------------ weights

void FontSelectionControl::Refresh() {
    if (disposed_)
        return;
    const NullableText& family = Field("font_family").Input;
    const FontFamilyInfo* entry = FindFamily(catalog_, family.value_or(""));
    familyLabel_->setText(entry ? ToQ(entry->Label) : ToQ(family));
    familyButton_->setToolTip(PlainToolTip(ToQ(family)));
    {
        FlagScope updating(updating_);
        const NullableText& raw = Field("font_weight").Input;
        const std::optional<std::int32_t> parsed = ReadInt32(raw);
        const Int32Array weights = entry && entry->Weights ? *entry->Weights : Int32Array{};
        std::string key = family.value_or("") + ":";
        for (std::size_t i = 0; i < weights.size(); ++i)
            key += (i ? "," : "") + std::to_string(weights[i]);
        weightBox_->setEnabled(catalog_.has_value());
        if (key != weightsKey_) {
            weightBox_->clear();
            haveCustomWeightItem_ = false;
            for (std::int32_t weight : weights)
                weightBox_->addItem(ToQ(WeightLabel(weight)), weight);
            weightBox_->addItem(QString());
            haveCustomWeightItem_ = true;
            weightsKey_ = key;
        }
        if (!haveCustomWeightItem_)
            throw InvalidOperationError("Custom weight item missing.");
        const int custom = weightBox_->count() - 1;
        weightBox_->setItemText(custom, QStringLiteral("Custom (") + ToQ(raw) + QStringLiteral(")"));
        weightBox_->setItemData(custom, parsed ? QVariant(*parsed) : QVariant());
        int selected = custom;
        if (parsed)
            for (int i = 0; i < custom; ++i)
                if (weightBox_->itemData(i).toInt() == *parsed) {
                    selected = i;
                    break;
                }
        const bool listed = selected != custom;
        if (auto* list = qobject_cast<QListView*>(weightBox_->view()))
            list->setRowHidden(custom, listed);
        weightBox_->setCurrentIndex(selected);
    }
    MarkPreviewStale();
}

void FontSelectionControl::ChooseWeight(int index) {
    if (updating_ || index < 0)
        return;
    const QVariant tag = weightBox_->itemData(index);
    if (!tag.isValid())
        return;
    const int weight = tag.toInt();
    // Written after the selection event, so the rebuild of the list that
    // follows the write never runs inside the list's own event.
    QMetaObject::invokeMethod(
        this,
        [this, weight] {
            if (disposed_)
                return;
            Handle([this, weight] { WriteWeight(std::to_string(weight)); });
        },
        Qt::QueuedConnection);
}

void FontSelectionControl::WriteWeight(const std::string& weight) {
    // Through the exact weight editor when it differs, so that its text and
    // slider show the chosen weight; its change is the one write.
    const QString text = ToQ(weight);
    if (exactWeightBox_ && exactWeightBox_->text() != text)
        exactWeightBox_->setText(text);
    else
        host_.UpdateField(Field("font_weight"), weight);
}

void FontSelectionControl::MarkPreviewStale() {
    ++previewGeneration_;
    rerun_ = true;
    debounceTimer_.stop();
    if (!disposed_ && active_)
        debounceTimer_.start();
}

} // namespace wexen::settings
