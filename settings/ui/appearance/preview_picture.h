#pragma once
// The picture of a rendered font preview or thumbnail, checked before the
// card keeps or shows it: the stated size and the text's length, the base64
// text, the PNG header's own size (read before any pixel is decoded) and
// its agreement with the stated size.

#include "settings/backend/records.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace wexen::settings {

inline constexpr std::int32_t kMaximumPreviewWidth = 4000;
inline constexpr std::int32_t kMaximumPreviewHeight = 1600;
inline constexpr std::size_t kMaximumPreviewText = 33'554'432; // 32 Mi characters of base64

// The decoded picture. Throws InvalidDataError: "The backend returned an
// oversized font preview." when the stated or the real size passes
// 4000 by 1600 or the text 32 Mi characters; otherwise a text naming what is
// wrong (not base64, not a PNG image, a picture of another size than stated).
QImage DecodePreviewPicture(const FontPreviewImage& image);

} // namespace wexen::settings
