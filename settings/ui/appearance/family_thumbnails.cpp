// FontSelectionControl: the thumbnails of the family list. A row asks for its
// thumbnail only while the flyout is open and the row meets the list's
// viewport, 100 ms after the rows or the scroll position last changed. One
// thumbnail exchange is outstanding at a time; the other shown rows wait
// here, not at the backend client, so a save or reload waits behind at most
// one thumbnail, and rows scrolled away or rebuilt meanwhile are dropped.
#include "settings/ui/appearance/font_selection_control.h"

#include "settings/ui/appearance/font_texts.h"
#include "settings/ui/appearance/preview_parameters.h"
#include "settings/ui/editors/flyout.h"

#include <QLabel>
#include <QListWidget>

namespace wexen::settings {

namespace {

// Set on a row's image once it has been queued; a row dropped unseen loses it.
constexpr const char* kThumbnailAsked = "thumbnailAsked";

} // namespace

FontSelectionControl::ThumbnailRow FontSelectionControl::ThumbnailRowAt(int listRow) const {
    QListWidgetItem* item = familyList_->item(listRow);
    QWidget* row = item ? familyList_->itemWidget(item) : nullptr;
    auto* image = row ? row->findChild<QLabel*>(QStringLiteral("FontThumbnail")) : nullptr;
    const QVariant tag = item ? item->data(Qt::UserRole) : QVariant();
    return {listRow, tag.isValid() ? static_cast<std::size_t>(tag.toULongLong()) : 0, image};
}

bool FontSelectionControl::ThumbnailShown(const ThumbnailRow& row) const {
    if (disposed_ || !row.image || !familyFlyout_->isVisible())
        return false;
    QListWidgetItem* item = familyList_->item(row.listRow);
    return item && familyList_->itemWidget(item) == row.image->parentWidget() &&
           familyList_->visualItemRect(item).intersects(familyList_->viewport()->rect());
}

void FontSelectionControl::ScheduleThumbnails() {
    if (!disposed_)
        thumbnailTimer_.start();
}

void FontSelectionControl::QueueShownThumbnails() {
    if (disposed_)
        return;
    DropHiddenThumbnails();
    if (!catalog_ || !familyFlyout_->isVisible())
        return;
    for (int i = 0; i < familyList_->count(); ++i) {
        ThumbnailRow row = ThumbnailRowAt(i);
        if (!row.image || row.image->property(kThumbnailAsked).toBool() || !ThumbnailShown(row))
            continue;
        row.image->setProperty(kThumbnailAsked, true);
        thumbnailQueue_.push_back(row);
    }
    if (!fetchingThumbnail_ && !thumbnailQueue_.empty())
        Launch(FetchThumbnailsAsync());
}

void FontSelectionControl::DropHiddenThumbnails() {
    std::erase_if(thumbnailQueue_, [this](const ThumbnailRow& row) {
        if (ThumbnailShown(row))
            return false;
        if (row.image)
            row.image->setProperty(kThumbnailAsked, false); // asked again once shown again
        return true;
    });
}

QCoro::Task<> FontSelectionControl::FetchThumbnailsAsync() {
    QPointer<FontSelectionControl> self(this);
    fetchingThumbnail_ = true;
    std::exception_ptr escaped;
    try {
        while (self && !disposed_ && !thumbnailQueue_.empty()) {
            const ThumbnailRow row = thumbnailQueue_.front();
            thumbnailQueue_.pop_front();
            if (!ThumbnailShown(row)) {
                if (row.image)
                    row.image->setProperty(kThumbnailAsked, false);
                continue;
            }
            co_await ThumbnailAsync(row);
        }
    } catch (...) {
        escaped = std::current_exception();
    }
    if (self)
        fetchingThumbnail_ = false;
    if (escaped)
        std::rethrow_exception(escaped);
}

QCoro::Task<> FontSelectionControl::ThumbnailAsync(ThumbnailRow row) {
    QPointer<FontSelectionControl> self(this);
    if (!catalog_ || row.catalogIndex >= catalog_->size())
        co_return;
    const auto isOperational = host_.IsOperationalError;
    const auto logError = host_.LogError;
    const FontPreviewInput parameters =
        ThumbnailParameters((*catalog_)[row.catalogIndex].Family.value_or(""), PreviewScale(WindowScale(view_)));
    std::exception_ptr failure;
    try {
        RenderedPreview thumbnail = co_await RenderAsync(parameters);
        if (!self || disposed_ || !row.image)
            co_return;
        QPixmap pixmap = QPixmap::fromImage(thumbnail.picture);
        const qreal ratio = row.image->devicePixelRatioF();
        pixmap = pixmap.scaled(QSize(160, 29) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(ratio);
        row.image->setPixmap(pixmap);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    if (!isOperational || !isOperational(failure))
        std::rethrow_exception(failure);
    // One quiet failure of this row: it keeps an empty image and is not
    // asked again while it stands; the log keeps the reason.
    if (logError)
        logError(failure);
}

} // namespace wexen::settings
