// FontSelectionControl: the preview half. One preview pass at a time, started
// by the debounce timer; a pass takes another cycle while the draft changed
// during the last one. Rendered images are cached by request key, shared with
// the family thumbnails (family_thumbnails.cpp).
#include "settings/ui/appearance/font_selection_control.h"

#include "settings/backend/errors.h"
#include "settings/ui/appearance/appearance_widgets.h"
#include "settings/ui/appearance/font_texts.h"
#include "settings/ui/appearance/preview_parameters.h"
#include "settings/ui/appearance/preview_picture.h"
#include "settings/ui/controls/plain_text.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>

namespace wexen::settings {

namespace {

QString ToQ(const std::string& text) { return QString::fromStdString(text); }

QColor ColorOf(const Int32Array& rgb) {
    return rgb.size() == 3 ? QColor(rgb[0], rgb[1], rgb[2]) : QColor(Qt::black);
}

} // namespace

float FontSelectionControl::ImageHeight() const { return previewImage_->LogicalHeight(); }

std::optional<FontPreviewInput> FontSelectionControl::Parameters() const {
    return PreviewParameters(*snapshot_, previewGrid_->width(), PreviewScale(WindowScale(previewGrid_)));
}

QCoro::Task<> FontSelectionControl::PreviewAsync() {
    if (disposed_ || !active_)
        co_return;
    if (running_) {
        rerun_ = true;
        co_return;
    }
    QPointer<FontSelectionControl> self(this);
    const auto isOperational = host_.IsOperationalError;
    running_ = true;
    std::exception_ptr failure;
    try {
        do {
            rerun_ = false;
            const std::int32_t generation = previewGeneration_;
            const auto stale = [&] { return !self || disposed_ || !active_ || previewGeneration_ != generation; };
            if (!FindDraftTheme(*snapshot_)) {
                // The theme chooser has reported the theme without a preview
                // once; each pass only says that nothing can be drawn.
                previewImage_->clear();
                shownKey_.reset();
                ShowPreviewText(QStringLiteral("Font preview could not be rendered."));
                continue;
            }
            const std::optional<FontPreviewInput> parameters = Parameters();
            if (!parameters) {
                previewImage_->clear();
                shownKey_.reset();
                ShowPreviewText(QStringLiteral("Enter valid font settings to see a preview."));
                continue;
            }
            const std::string key = PreviewKey(*parameters);
            if (key == shownKey_)
                continue;
            summaryBlock_->setText(QStringLiteral("Rendering font preview..."));
            summaryBlock_->setAccessibleName(summaryBlock_->text());
            RenderedPreview rendered = co_await RenderAsync(*parameters);
            if (!self)
                co_return;
            if (stale())
                continue; // dropped before it is shown
            ShowPreview(*parameters, key, rendered);
        } while (rerun_ && !disposed_ && active_);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        running_ = false; // however the pass ended
    const bool operational = failure && isOperational && isOperational(failure);
    if (failure && !operational)
        std::rethrow_exception(failure); // not ours to show; the caller logs it
    if (!self || !failure)
        co_return; // gone while it waited: nothing of it may be touched
    if (disposed_)
        co_return;
    shownKey_.reset();
    previewImage_->clear();
    ShowPreviewText(QStringLiteral("Font preview could not be rendered."));
    // A newer draft that waited for this cycle gets a pass of its own; the
    // failed draft is not asked for again until it changes.
    if (rerun_ && active_)
        debounceTimer_.start();
    if (host_.ShowError)
        host_.ShowError(failure);
}

void FontSelectionControl::ShowPreviewText(const QString& text) {
    summaryBlock_->setText(text);
    summaryBlock_->setToolTip(PlainToolTip(text));
    summaryBlock_->setAccessibleName(text);
    previewImage_->setAccessibleName(text);
    noticeBlock_->clear();
    noticeBlock_->hide();
    previewDescription_.clear();
}

QCoro::Task<RenderedPreview> FontSelectionControl::RenderAsync(FontPreviewInput parameters) {
    const std::string key = PreviewKey(parameters);
    if (const FontPreviewImage* cached = cache_.Find(key)) {
        RenderedPreview rendered{*cached, DecodePreviewPicture(*cached)};
        co_return rendered;
    }
    QPointer<FontSelectionControl> self(this);
    auto task = host_.FontPreviewAsync(std::move(parameters));
    FontPreviewImage image = co_await std::move(task);
    // Decoded before it is kept: what does not decode is asked for again.
    QImage picture = DecodePreviewPicture(image);
    if (self && !disposed_)
        cache_.Add(key, image);
    co_return RenderedPreview{std::move(image), std::move(picture)};
}

void FontSelectionControl::ShowPreview(const FontPreviewInput& parameters, const std::string& key,
                                       const RenderedPreview& rendered) {
    const FontPreviewImage& image = rendered.image;
    QPixmap pixmap = QPixmap::fromImage(rendered.picture);
    pixmap.setDevicePixelRatio(parameters.Scale);
    previewImage_->setPixmap(pixmap);
    previewImage_->SetLogicalHeight(static_cast<float>(rendered.picture.height()) / parameters.Scale);
    previewFrame_->setAutoFillBackground(true);
    QPalette palette = previewFrame_->palette();
    palette.setColor(QPalette::Window, ColorOf(parameters.Background.value_or(Int32Array{})));
    previewFrame_->setPalette(palette);
    shownKey_ = key;

    const FontFamilyInfo* entry = FindFamily(catalog_, image.Family.value_or(""));
    const std::string label = entry ? entry->Label.value_or("") : image.Family.value_or("");
    const PreviewTexts texts = DescribePreview(parameters, image, DraftTheme(*snapshot_), label);
    summaryText_ = texts.summary;
    previewDescription_ = texts.description;
    previewNotices_ = texts.notices;
    clipped_ = image.Clipped;
    RefreshNotice();
}

void FontSelectionControl::RefreshNotice() {
    if (previewDescription_.empty())
        return;
    std::vector<std::string> notices = previewNotices_;
    const int frameHeight = previewFrame_->height();
    const bool cropped =
        clipped_ || (frameHeight > 0 && previewImage_->LogicalHeight() - static_cast<float>(frameHeight) > 0.5f);
    if (cropped)
        notices.emplace_back(kCroppedNotice);
    std::string notice;
    for (const std::string& text : notices)
        notice += (notice.empty() ? "" : " ") + text;
    const QString summary = ToQ(summaryText_ + (cropped ? " (cropped)" : ""));
    summaryBlock_->setText(summary);
    noticeBlock_->setText(ToQ(notice));
    noticeBlock_->setVisible(!notices.empty());
    summaryBlock_->setToolTip(PlainToolTip(summary + QStringLiteral(". ") + ToQ(notice)));
    const QString name = ToQ(previewDescription_ + " " + notice);
    summaryBlock_->setAccessibleName(name);
    previewImage_->setAccessibleName(name);
}

} // namespace wexen::settings
