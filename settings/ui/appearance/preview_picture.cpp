#include "settings/ui/appearance/preview_picture.h"

#include "settings/backend/errors.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace wexen::settings {

namespace {

// What decoding a picture of the largest allowed size may take, at up to
// eight bytes a pixel (16-bit colour with alpha), in MiB.
constexpr int kDecodeAllocationLimit =
    static_cast<int>(std::int64_t{kMaximumPreviewWidth} * kMaximumPreviewHeight * 8 / (1024 * 1024) + 1);

bool WithinLimits(std::int64_t width, std::int64_t height) {
    return width >= 1 && width <= kMaximumPreviewWidth && height >= 1 && height <= kMaximumPreviewHeight;
}

[[noreturn]] void Oversized() { throw InvalidDataError("The backend returned an oversized font preview."); }

} // namespace

QImage DecodePreviewPicture(const FontPreviewImage& image) {
    if (!WithinLimits(image.Width, image.Height) || (image.Png && image.Png->size() > kMaximumPreviewText))
        Oversized();
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(image.Png.value_or("")),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw InvalidDataError("The backend returned a font preview that is not valid base64.");

    QBuffer bytes(&*decoded);
    bytes.open(QIODevice::ReadOnly);
    QImageReader reader(&bytes, "png");
    reader.setDecideFormatFromContent(false);
    // The header says how large the picture really is; nothing larger than
    // allowed is decoded, whatever size the backend stated.
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid())
        throw InvalidDataError("The backend returned a font preview that is not a PNG image.");
    if (!WithinLimits(size.width(), size.height()))
        Oversized();
    if (size.width() != image.Width || size.height() != image.Height)
        throw InvalidDataError("The backend returned a font preview whose picture differs from its stated size.");
    QImageReader::setAllocationLimit(kDecodeAllocationLimit);
    QImage picture = reader.read();
    if (picture.isNull())
        throw InvalidDataError("The backend returned a font preview that is not a PNG image.");
    return picture;
}

} // namespace wexen::settings
