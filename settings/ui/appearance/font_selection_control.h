#pragma once
// The content of the appearance card: the theme chooser, the font family
// picker over the backend's catalog of monospace fonts, the weight list and
// exact weight, the size and line height, and the live font preview that
// the window shows above the fields.
//
// UI thread only. Every handler, queued action and continuation checks that
// the control still exists (a QPointer kept in the coroutine frame) and is
// not disposed before it touches anything; the window may hide the preview,
// load another snapshot or close while a request is outstanding.

#include "settings/backend/records.h"
#include "settings/ui/appearance/appearance_host.h"
#include "settings/ui/appearance/preview_cache.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace wexen::settings {

class ElidedLabel;
class Flyout;
class PreviewImage;
class SharedCatalog;
class ThemePreviewControl;

// A rendered image and its decoded picture.
struct RenderedPreview {
    FontPreviewImage image;
    QImage picture;
};

class FontSelectionControl : public QObject {
public:
    static constexpr int kPreviewDebounceMs = 160;
    static constexpr int kThumbnailDelayMs = 100;
    static constexpr std::size_t kCacheCapacity = 64;
    static constexpr std::size_t kCacheBudget = 64 * 1024 * 1024; // bytes of base64 text

    // Builds the elements (InvalidOperationError for a missing field), and
    // refreshes once; the preview waits for Activate.
    FontSelectionControl(std::shared_ptr<SettingsSnapshot> snapshot, AppearanceHost host,
                         ThemePreviewControl& theme);
    ~FontSelectionControl() override;
    FontSelectionControl(const FontSelectionControl&) = delete;
    FontSelectionControl& operator=(const FontSelectionControl&) = delete;

    // The card content; a parent takes it over.
    QWidget* View() const { return view_; }
    // The preview for the window's preview row; deleted with this control.
    QWidget* PreviewGrid() const { return previewGrid_; }

    void Activate();
    void Deactivate();
    // A font, theme or colour field of the draft changed.
    void Refresh();
    // Stops all work; nothing runs afterwards. Idempotent.
    void Dispose();

    // ----- read by tests
    bool Active() const { return active_; }
    bool Disposed() const { return disposed_; }
    bool Running() const { return running_; }
    const std::optional<std::vector<FontFamilyInfo>>& Catalog() const { return catalog_; }
    std::size_t CacheSize() const { return cache_.Size(); }
    bool Cached(const std::string& key) const { return cache_.Find(key) != nullptr; }
    const std::optional<std::string>& ShownKey() const { return shownKey_; }
    const std::string& PreviewDescription() const { return previewDescription_; }
    float ImageHeight() const;
    Flyout* FamilyFlyout() const { return familyFlyout_; }
    QTimer& DebounceTimer() { return debounceTimer_; }
    // Rows are about to be queued, wait in the queue or one is fetched.
    bool ThumbnailsPending() const {
        return thumbnailTimer_.isActive() || fetchingThumbnail_ || !thumbnailQueue_.empty();
    }

    // What a click on the family button does.
    void OpenFamilyFlyout();
    // A rendered image for the parameters: from the cache, else from the
    // backend (decoded and checked, then cached). Used by the preview and
    // the family thumbnails.
    QCoro::Task<RenderedPreview> RenderAsync(FontPreviewInput parameters);

    // Loading, unloading and size changes of the preview, size changes of
    // its window, keys on the family list, and the flyout or the list's
    // viewport changing which rows are shown. True when a key was taken.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first field "terminal." + key; InvalidOperationError without one.
    SettingsField& Field(std::string_view key) const;
    std::shared_ptr<SettingsField> FieldPtr(std::string_view key) const;
    QCoro::Task<> CatalogAsync();
    QCoro::Task<> CatalogThenRefreshAsync();
    void StartCatalogRequest();
    void Filter();
    void AddFamilyRow(std::size_t catalogIndex);
    void Choose(const std::string& name);
    void ChooseWeight(int index);
    // Stores a weight chosen from the list as the draft input.
    void WriteWeight(const std::string& weight);
    bool ChooseFocusedRow();
    void MarkPreviewStale();

    QCoro::Task<> PreviewAsync();
    std::optional<FontPreviewInput> Parameters() const;
    void ShowPreview(const FontPreviewInput& parameters, const std::string& key, const RenderedPreview& rendered);
    void ShowPreviewText(const QString& text);
    void RefreshNotice();

    // A row of the family list and the image that shows its thumbnail.
    struct ThumbnailRow {
        int listRow;
        std::size_t catalogIndex;
        QPointer<QLabel> image;
    };
    ThumbnailRow ThumbnailRowAt(int listRow) const;
    // The flyout is open and the row (still the one of its image) meets the
    // list's viewport.
    bool ThumbnailShown(const ThumbnailRow& row) const;
    // The shown rows are queued 100 ms after the last call.
    void ScheduleThumbnails();
    void QueueShownThumbnails();
    void DropHiddenThumbnails();
    QCoro::Task<> FetchThumbnailsAsync();
    QCoro::Task<> ThumbnailAsync(ThumbnailRow row);

    void WatchRoot(QWidget* root);
    std::optional<double> WindowScale(const QWidget* widget) const;
    // Runs a synchronous handler; what it throws goes to the host.
    template <typename Handler>
    void Handle(Handler&& handler) noexcept;
    // Starts an operation without waiting; what escapes it goes to the
    // unhandled-error handler.
    void Launch(QCoro::Task<> operation);

    std::shared_ptr<SettingsSnapshot> snapshot_;
    AppearanceHost host_;

    // Catalog and family list
    std::optional<std::vector<FontFamilyInfo>> catalog_;
    std::shared_ptr<SharedCatalog> catalogRequest_;
    QPointer<QWidget> watchedRoot_;
    std::optional<std::string> weightsKey_;
    bool haveCustomWeightItem_ = false;
    bool updating_ = false;
    bool disposed_ = false;
    bool active_ = false;
    std::int32_t previewGeneration_ = 0;

    // Preview
    QTimer debounceTimer_;
    PreviewCache cache_{kCacheCapacity, kCacheBudget};
    std::optional<std::string> shownKey_;
    std::string summaryText_;
    std::string previewDescription_;
    std::vector<std::string> previewNotices_;
    bool running_ = false;
    bool rerun_ = false;
    bool clipped_ = false;
    int lastPreviewWidth_ = -1;

    // Family thumbnails
    QTimer thumbnailTimer_;
    std::deque<ThumbnailRow> thumbnailQueue_;
    bool fetchingThumbnail_ = false;

    // Elements
    QPointer<QWidget> view_;
    QLabel* noticeBlock_ = nullptr;
    QPushButton* familyButton_ = nullptr;
    ElidedLabel* familyLabel_ = nullptr;
    Flyout* familyFlyout_ = nullptr;
    QWidget* flyoutPanel_ = nullptr;
    QLineEdit* familySearchBox_ = nullptr;
    QLabel* matchCountBlock_ = nullptr;
    QListWidget* familyList_ = nullptr;
    QPushButton* useTypedButton_ = nullptr;
    QPushButton* retryButton_ = nullptr;
    QComboBox* weightBox_ = nullptr;
    QPointer<QLineEdit> exactWeightBox_; // the exact weight editor's text box, when it has one
    QPointer<QWidget> previewGrid_;
    QFrame* previewFrame_ = nullptr;
    PreviewImage* previewImage_ = nullptr;
    QLabel* summaryBlock_ = nullptr;
};

} // namespace wexen::settings
