/*
 * Draws sample text in a requested font into a memory image and returns it as base64 PNG with
 * facts about the face used. RenderPreview validates the request, starts the Qt runtime, picks a
 * face through ChooseFace, sizes the image and paints either one thumbnail line or the full sample
 * with a cursor. Logical sizes are multiplied by the scale once, at the start, and the painting
 * then works in image pixels. Text that does not fit is not an error: the clipped flag reports it.
 */
#include "devhost/settings_host/font_preview.h"

#include "devhost/settings_host/field_values.h"
#include "devhost/settings_host/fonts.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace wexen::devhost {
namespace {

// 72 dots per inch make one point one pixel, so fractional pixel sizes stay.
constexpr int kDotsPerMeterAt72Dpi = 2835;

// A run of sample text: its colour is an ANSI palette index, or -1 for the
// foreground.
struct Run {
    const char* text;
    int color;
};

using SampleLine = std::vector<Run>;

// The colours are palette indexes resolved by RunColor at drawing time. The last line has to
// remain the prompt, because the cursor is painted where the last drawn line ends.
const std::vector<SampleLine>& SampleText() {
    static const std::vector<SampleLine> lines = {
        {{"dev@wexen", 2}, {" ", -1}, {"~/src/wexen", 4}, {" (", -1}, {"main", 5}, {") $ ", -1}, {"ls --color", -1}},
        {{"src/", 4}, {"  docs/", 4}, {"  build.sh", 2}, {"  README.md", -1}, {"  notes.txt", 8}},
        {{"fn", 5}, {" main() { ", -1}, {"let", 5}, {" x = ", -1}, {"0x1F", 3}, {"; ", -1}, {"// 0O 1lI |", 8}, {" }", -1}},
        {{"error", 1}, {": ", -1}, {"warning", 3}, {": ", -1}, {"ok", 2}, {" info ", 6}, {"bright", 15}},
        {{"dev@wexen", 2}, {" $ ", -1}},
    };
    return lines;
}

QColor ToColor(const Rgb& rgb) { return QColor(rgb[0], rgb[1], rgb[2]); }

// Falls back to the foreground for -1, for a request without a palette and for an index beyond its
// end. With an eight-colour palette, runs with index 8 or 15 take the foreground.
QColor RunColor(const PreviewRequest& request, int index) {
    if (index < 0 || !request.ansi || static_cast<std::size_t>(index) >= request.ansi->size())
        return ToColor(request.foreground);
    return ToColor((*request.ansi)[static_cast<std::size_t>(index)]);
}

// The upright face closest to the wanted weight; ties go to the lighter face.
int ClosestWeight(const std::vector<int>& weights, int wanted) {
    if (weights.empty()) return wanted;
    // The strict comparison keeps the earlier face on a tie, so the lighter one wins only because
    // FamilyWeights returns ascending weights. For 400 and 600 with 500 wanted, both are 100 away
    // and 400 stays.
    int best = weights.front();
    for (int weight : weights)
        if (std::abs(weight - wanted) < std::abs(best - wanted)) best = weight;
    return best;
}

// The family and weight describe the face that will be drawn, while available speaks of the family
// that was asked for. After a fallback the two differ.
struct ChosenFace {
    QString family;
    bool available;
    int weight;
};

ChosenFace ChooseFace(const PreviewRequest& request) {
    std::string installed = InstalledMonospaceFamily(request.family);
    // The bundled name counts as available even if the font database does not list it.
    const bool bundled = QString::fromStdString(request.family).compare(kBundledFamily, Qt::CaseInsensitive) == 0;
    bool available = !installed.empty() || bundled;
    // The fallbacks run in order: the bundled family, then the system's fixed-pitch font.
    // Availability is settled above, so a replacement does not make the requested family look
    // installed.
    if (installed.empty()) installed = InstalledMonospaceFamily(kBundledFamily);
    if (installed.empty()) installed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toStdString();
    return {QString::fromStdString(installed), available, ClosestWeight(FamilyWeights(installed), request.weight)};
}

std::string Base64Png(const QImage& image) {
    QByteArray bytes;
    // The buffer writes straight into bytes, which is declared first and so outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw HostError("The font preview could not be encoded as PNG.");
    return bytes.toBase64().toStdString();
}

[[noreturn]] void Refuse(const std::string& what) { throw HostError("The font preview " + what); }

void CheckColor(const Rgb& rgb, const char* name) {
    for (int component : rgb)
        if (component < 0 || component > 255)
            Refuse(std::string("needs ") + name + " components from 0 to 255.");
}

} // namespace

void CheckPreviewRequest(const PreviewRequest& request) {
    if (QString::fromStdString(request.family).trimmed().isEmpty()) Refuse("needs a font family.");
    // Range tests come before the values are used for casts and image sizes in RenderPreview. The
    // float tests also need isfinite, because NaN is neither below the minimum nor above the
    // maximum.
    if (request.weight < 1 || request.weight > 1000) Refuse("needs a weight from 1 to 1000.");
    if (!std::isfinite(request.fontSize) || request.fontSize < 1 || request.fontSize > 200)
        Refuse("needs a font size from 1 to 200 pixels.");
    if (!std::isfinite(request.lineHeight) || request.lineHeight < 1 || request.lineHeight > 400)
        Refuse("needs a line height from 1 to 400 pixels.");
    if (!std::isfinite(request.scale) || request.scale < 0.25f || request.scale > 8) Refuse("needs a scale from 0.25 to 8.");
    // The limit applies to scaled pixels: a width of 2000 at scale 2 gives 4000 and passes, 2001
    // gives 4002 and is refused. The scale has been checked by now, so the product given to lround
    // is finite.
    if (request.width < 1 || std::lround(request.width * request.scale) > kMaximumPreviewWidth)
        Refuse("needs a width of 1 to " + std::to_string(kMaximumPreviewWidth) + " pixels after scaling.");
    CheckColor(request.foreground, "foreground");
    CheckColor(request.background, "background");
    if (request.cursor) CheckColor(*request.cursor, "cursor");
    if (request.ansi) {
        if (request.ansi->size() > 256) Refuse("accepts at most 256 palette colors.");
        for (const auto& color : *request.ansi) CheckColor(color, "palette");
    }
}

RenderedPreview RenderPreview(const PreviewRequest& request) {
    CheckPreviewRequest(request);
    // Has to run before the first font call, since Qt's font classes need a QGuiApplication.
    EnsureGuiRuntime();
    const ChosenFace face = ChooseFace(request);

    QFont font(face.family);
    font.setStyleHint(QFont::Monospace);
    font.setWeight(static_cast<QFont::Weight>(face.weight));
    // The image is set to 72 dots per inch below, so this point size equals the pixel size. A 13.5
    // pixel font at scale 1 keeps its half pixel, which the integer setPixelSize could not hold.
    font.setPointSizeF(request.fontSize * request.scale);
    font.setKerning(false);

    const double line = request.lineHeight * request.scale;
    const double padding = (request.thumbnail ? 6 : 12) * request.scale;
    const auto& lines = SampleText();
    const std::size_t rows = request.thumbnail ? 1 : lines.size();
    const int width = std::max(1, static_cast<int>(std::lround(request.width * request.scale)));
    // With the defaults this is 5 rows of 20 plus two paddings of 12, or 124 pixels. A thumbnail
    // is one line high, and its padding applies only sideways.
    const double wantedHeight = rows * line + (request.thumbnail ? 0 : 2 * padding);
    const int height = std::clamp(static_cast<int>(std::lround(wantedHeight)), 1, kMaximumPreviewHeight);
    // The half pixel is the rounding allowance: 1600.4 rounds to 1600 and loses nothing worth
    // reporting.
    bool clipped = wantedHeight > kMaximumPreviewHeight + 0.5;

    QImage image(width, height, QImage::Format_RGB32);
    // 72 dots divided by 0.0254 metres is about 2834.6, rounded to 2835. It must be set before the
    // painter and the metrics are created, as they take their resolution from the image.
    image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
    image.fill(ToColor(request.background));

    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &image);
    // Centres the text in its line and gives the distance from the line's top to the baseline.
    // With a line of 20, ascent 13 and descent 4 it is 1.5 + 13 = 14.5.
    const double baselineOffset = (line - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
    double top = request.thumbnail ? 0 : padding;

    // Draws one line at the current top and returns the x after its last run. The caller moves top
    // on; the lambda only reads it.
    auto drawRuns = [&](const SampleLine& runs) {
        double x = padding;
        for (const auto& run : runs) {
            painter.setPen(RunColor(request, run.color));
            const QString text = QString::fromUtf8(run.text);
            painter.drawText(QPointF(x, top + baselineOffset), text);
            x += metrics.horizontalAdvance(text);
        }
        if (x > width - padding + 0.5) clipped = true;
        return x;
    };

    if (request.thumbnail) {
        drawRuns({{"AaBbCc 0O1l {}[] =>", -1}});
    } else {
        double end = 0;
        for (const auto& runs : lines) {
            end = drawRuns(runs);
            top += line;
        }
        // The cursor sits after the last prompt.
        const QColor cursor = request.cursor ? ToColor(*request.cursor) : ToColor(request.foreground);
        // top has already moved past the last line, so line is subtracted to return to it. The
        // cursor is centred like the text: a height of 17 in a line of 20 starts 1.5 pixels down.
        painter.fillRect(QRectF(end, top - line + (line - metrics.height()) / 2, metrics.horizontalAdvance('M'),
                                metrics.height()),
                         cursor);
        if (top + padding > height + 0.5) clipped = true;
    }
    painter.end();

    RenderedPreview preview;
    // Asks Qt which family it really matched, which can differ from the name the font was built
    // with.
    preview.family = QFontInfo(font).family().toStdString();
    preview.available = face.available;
    preview.effectiveWeight = face.weight;
    preview.width = width;
    preview.height = height;
    preview.clipped = clipped;
    preview.png = Base64Png(image);
    return preview;
}

} // namespace wexen::devhost
