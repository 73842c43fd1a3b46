// Checking and decoding a rendered preview before anything keeps or shows it.
#include "settings/ui/appearance/preview_picture.h"

#include "settings/ui/appearance/appearance_test_support.h"

#include <QBuffer>
#include <QImage>

namespace wexen::settings::testing {
namespace {

// A one-bit PNG: large pictures stay small to make.
std::string LargePngBase64(int width, int height) {
    QImage image(width, height, QImage::Format_Mono);
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toBase64().toStdString();
}

FontPreviewImage Stated(int width, int height, std::string png) {
    return FontPreviewImage("JetBrains Mono", true, 400, width, height, false, std::move(png));
}

std::string FailureOf(const FontPreviewImage& image) {
    try {
        DecodePreviewPicture(image);
    } catch (const InvalidDataError& error) {
        return error.Message();
    }
    return "<decoded>";
}

TEST(PreviewPicture, DecodesAPictureOfTheStatedSize) {
    Application();
    const QImage picture = DecodePreviewPicture(Stated(740, 170, PngBase64(740, 170)));
    EXPECT_EQ(picture.size(), QSize(740, 170));
    EXPECT_EQ(picture.pixelColor(3, 3), QColor(30, 30, 46));
    EXPECT_EQ(DecodePreviewPicture(Stated(4000, 1600, LargePngBase64(4000, 1600))).size(), QSize(4000, 1600));
}

TEST(PreviewPicture, RefusesWhatIsNotAPictureOfTheStatedSize) {
    Application();
    const std::string oversized = "The backend returned an oversized font preview.";
    const std::string padded = PngBase64(10, 10);
    const std::tuple<const char*, FontPreviewImage, std::string> cases[] = {
        {"stated higher than 1600", Stated(10, 1601, padded), oversized},
        {"stated wider than 4000", Stated(4001, 10, padded), oversized},
        {"stated empty", Stated(0, 10, padded), oversized},
        {"text longer than 32 Mi", Stated(10, 10, std::string(kMaximumPreviewText + 4, 'A')), oversized},
        {"not base64", Stated(10, 10, "not base64!"), "The backend returned a font preview that is not valid base64."},
        {"not a PNG", Stated(10, 10, "AAAA"), "The backend returned a font preview that is not a PNG image."},
        {"no text", FontPreviewImage("JetBrains Mono", true, 400, 10, 10, false, std::nullopt),
         "The backend returned a font preview that is not a PNG image."},
        {"a JPEG", Stated(10, 10, [] {
             QImage image(10, 10, QImage::Format_RGB32);
             image.fill(Qt::red);
             QByteArray bytes;
             QBuffer buffer(&bytes);
             buffer.open(QIODevice::WriteOnly);
             image.save(&buffer, "JPG");
             return bytes.toBase64().toStdString();
         }()),
         "The backend returned a font preview that is not a PNG image."},
        {"a real 5000 by 2000 stated as 740 by 170", Stated(740, 170, LargePngBase64(5000, 2000)), oversized},
        {"a real 4000 by 1601", Stated(4000, 1600, LargePngBase64(4000, 1601)), oversized},
        {"another size than stated", Stated(740, 170, PngBase64(740, 171)),
         "The backend returned a font preview whose picture differs from its stated size."},
    };
    for (const auto& [what, image, message] : cases)
        EXPECT_EQ(FailureOf(image), message) << what;
}

} // namespace
} // namespace wexen::settings::testing
