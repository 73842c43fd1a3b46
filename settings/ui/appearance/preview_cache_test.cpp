// The render cache's two limits: the number of images and the bytes of
// their base64 text, oldest out first.
#include "settings/ui/appearance/preview_cache.h"

#include <gtest/gtest.h>

namespace wexen::settings {
namespace {

FontPreviewImage WithText(std::size_t bytes) {
    return FontPreviewImage("JetBrains Mono", true, 400, 1, 1, false, std::string(bytes, 'A'));
}

TEST(PreviewCache, KeepsTheNewestImagesWithinBothLimits) {
    struct Case {
        const char* what;
        std::size_t capacity;
        std::size_t budget;
        std::vector<std::size_t> sizes; // of the images added as "0", "1", ...
        std::vector<std::string> kept;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"the count bounds it", 3, 1000, {10, 10, 10, 10, 10}, {"2", "3", "4"}, 30},
        {"the bytes bound it", 10, 100, {40, 40, 40}, {"1", "2"}, 80},
        {"a large image drops several old ones", 10, 100, {30, 30, 30, 90}, {"3"}, 90},
        {"an image filling the budget exactly", 10, 100, {10, 100}, {"1"}, 100},
        {"an image larger than the budget is not kept", 10, 100, {10, 101}, {"0"}, 10},
    };
    for (const Case& c : cases) {
        PreviewCache cache(c.capacity, c.budget);
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            cache.Add(std::to_string(i), WithText(c.sizes[i]));
        std::vector<std::string> kept;
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            if (cache.Find(std::to_string(i)))
                kept.push_back(std::to_string(i));
        EXPECT_EQ(kept, c.kept) << c.what;
        EXPECT_EQ(cache.Size(), c.kept.size()) << c.what;
        EXPECT_EQ(cache.Bytes(), c.bytes) << c.what;
    }
}

TEST(PreviewCache, AKeyAlreadyKeptIsNotAddedAgainAndAHitMovesNothing) {
    PreviewCache cache(2, 1000);
    cache.Add("a", WithText(10));
    cache.Add("a", WithText(20));
    EXPECT_EQ(cache.Bytes(), 10u);
    EXPECT_EQ(cache.Find("a")->Png->size(), 10u);
    cache.Add("b", WithText(10));
    ASSERT_NE(cache.Find("a"), nullptr); // a hit does not make "a" newer
    cache.Add("c", WithText(10));
    EXPECT_EQ(cache.Find("a"), nullptr);
    EXPECT_NE(cache.Find("b"), nullptr);
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
}

} // namespace
} // namespace wexen::settings
