// The appearance card's texts and rules that need no widgets, as tables.
#include "settings/ui/appearance/font_texts.h"
#include "settings/ui/appearance/preview_parameters.h"

#include "settings/backend/errors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wexen::settings {
namespace {

TEST(FontTexts, WeightLabels) {
    const std::pair<int, const char*> cases[] = {
        {100, "Thin (100)"},       {200, "Extra light (200)"}, {300, "Light (300)"},
        {400, "Regular (400)"},    {450, "Weight (450)"},      {500, "Medium (500)"},
        {600, "Semi bold (600)"},  {700, "Bold (700)"},        {800, "Extra bold (800)"},
        {900, "Black (900)"},      {1000, "Extra black (1000)"}, {-5, "Weight (-5)"},
    };
    for (const auto& [weight, label] : cases)
        EXPECT_EQ(WeightLabel(weight), label) << weight;
}

TEST(FontTexts, WholeNumbersOfTheWeight) {
    const std::pair<NullableText, std::optional<std::int32_t>> cases[] = {
        {"400", 400},          {" 700 ", 700},       {"\t+5\n", 5},       {"-12", -12},
        {"450.5", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}, {std::nullopt, std::nullopt},
        {"1e3", std::nullopt},  {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"4 00", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ReadInt32(text), expected) << text.value_or("<null>");
}

TEST(FontTexts, SinglePrecisionNumbers) {
    EXPECT_EQ(ReadSingle(" 14 "), 14.0f);
    EXPECT_EQ(ReadSingle("+13.5"), 13.5f);
    EXPECT_EQ(ReadSingle("1.2"), 1.2f);
    EXPECT_EQ(ReadSingle("2.5e1"), 25.0f);
    EXPECT_EQ(ReadSingle(".5"), 0.5f);
    EXPECT_FALSE(ReadSingle("1e39")); // finite as a double, not as a float
    EXPECT_FALSE(ReadSingle("1,5"));
    EXPECT_FALSE(ReadSingle("NaN"));
    EXPECT_FALSE(ReadSingle(""));
    EXPECT_FALSE(ReadSingle(std::nullopt));
}

std::vector<FontFamilyInfo> GoodCatalog() {
    return {FontFamilyInfo("JetBrains Mono", "Bundled (JetBrains Mono)", Int32Array{400, 700}, true),
            FontFamilyInfo("DejaVu Sans Mono", "DejaVu Sans Mono", Int32Array{400}, false)};
}

TEST(FontTexts, CatalogChecks) {
    EXPECT_NO_THROW(CheckCatalog(GoodCatalog()));
    std::vector<std::vector<FontFamilyInfo>> bad(6, GoodCatalog());
    bad[0].clear();
    bad[1][0].Bundled = false;
    bad[2][0].Label = "Bundled (JetBrains Mono) ";
    bad[3][1].Weights = Int32Array{};
    bad[4][1].Family = "  ";
    bad[5][1].Weights = std::nullopt;
    for (std::size_t i = 0; i < bad.size(); ++i) {
        try {
            CheckCatalog(bad[i]);
            ADD_FAILURE() << "case " << i << " was accepted";
        } catch (const InvalidDataError& error) {
            EXPECT_EQ(error.Message(), "The backend returned an invalid font catalog.");
        }
    }
}

TEST(FontTexts, FamilySearchAndCount) {
    const FontFamilyInfo entry("JetBrains Mono", "Bundled (JetBrains Mono)", Int32Array{400}, true);
    EXPECT_TRUE(MatchesFamilySearch(entry, ""));
    EXPECT_TRUE(MatchesFamilySearch(entry, "bundled"));
    EXPECT_TRUE(MatchesFamilySearch(entry, "MONO) JET")); // across the label's end and the family
    EXPECT_FALSE(MatchesFamilySearch(entry, "Consolas"));
    EXPECT_EQ(MatchCountText(1), "1 monospace fonts");
    EXPECT_EQ(MatchCountText(12), "12 monospace fonts");
    EXPECT_EQ(MatchCountText(0), "No matching fonts. You can keep a family for another machine.");

    const std::optional<std::vector<FontFamilyInfo>> catalog = GoodCatalog();
    ASSERT_NE(FindFamily(catalog, "dejavu SANS mono"), nullptr);
    EXPECT_EQ(FindFamily(catalog, "dejavu SANS mono")->Label, "DejaVu Sans Mono");
    EXPECT_EQ(FindFamily(catalog, "Missing"), nullptr);
    EXPECT_EQ(FindFamily(std::nullopt, "JetBrains Mono"), nullptr);
}

TEST(FontTexts, ColoursNumbersAndSizes) {
    EXPECT_EQ(Hex(Int32Array{30, 30, 46}), "#1E1E2E");
    EXPECT_EQ(Rgb("#ff0000"), (Int32Array{255, 0, 0}));
    EXPECT_THROW(Rgb("#GGGGGG"), InvalidDataError);
    EXPECT_EQ(ShortestFloat(14.0f), "14");
    EXPECT_EQ(ShortestFloat(13.5f), "13.5");
    EXPECT_EQ(ShortestFloat(1.2f), "1.2");

    EXPECT_EQ(PreviewRequestWidth(100), 160);
    EXPECT_EQ(PreviewRequestWidth(1500), 1000);
    EXPECT_EQ(PreviewRequestWidth(501.7), 499);
    EXPECT_EQ(PreviewScale(0.25), 0.5f);
    EXPECT_EQ(PreviewScale(5), 4.0f);
    EXPECT_EQ(PreviewScale(1.5), 1.5f);
    EXPECT_EQ(PreviewScale(std::nullopt), 1.0f);
    EXPECT_EQ(FamilyFlyoutWidth(300), 260);
    EXPECT_EQ(FamilyFlyoutWidth(400), 336);
    EXPECT_EQ(FamilyFlyoutWidth(1000), 440);
    EXPECT_EQ(FamilyFlyoutWidth(std::nullopt), 436);
}

TEST(FontTexts, PreviewDescriptionAndNotices) {
    FontPreviewInput input("Fira Code", 650, 14, 13.5f, 600, 1, Int32Array{255, 0, 0}, Int32Array{30, 30, 46});
    const ThemePreview theme("dark", "Wexen Dark", "#CDD6F4", "#1E1E2E", "#f5e0dc", TextArray(16, "#000000"));
    const FontPreviewImage image("JetBrains Mono", false, 700, 600, 100, false, "");
    const PreviewTexts texts = DescribePreview(input, image, theme, "Bundled (JetBrains Mono)");
    EXPECT_EQ(texts.summary, "Wexen Dark; Bundled (JetBrains Mono) - 14 px, 13.5 px line height");
    EXPECT_EQ(texts.description, "Bundled (JetBrains Mono) - 14 px, 13.5 px line height; Wexen Dark; foreground "
                                 "#FF0000, background #1E1E2E, cursor #f5e0dc.");
    ASSERT_EQ(texts.notices.size(), 2u);
    EXPECT_EQ(texts.notices[0], "'Fira Code' is unavailable or not monospaced here. Wexen will use Bundled "
                                "(JetBrains Mono); your configured name is preserved.");
    EXPECT_EQ(texts.notices[1], "Requested weight 650; closest regular face is Bold (700).");

    input.Weight = 700;
    const FontPreviewImage found("Fira Code", true, 700, 600, 100, false, "");
    EXPECT_TRUE(DescribePreview(input, found, theme, "Fira Code").notices.empty());
}

} // namespace
} // namespace wexen::settings
