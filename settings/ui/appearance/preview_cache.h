#pragma once
// The rendered previews and thumbnails of one appearance card by request key,
// oldest out first: at most `capacity` images and `byteBudget` bytes of
// their base64 text in all. A cache hit does not move an entry.

#include "settings/backend/records.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>

namespace wexen::settings {

class PreviewCache {
public:
    PreviewCache(std::size_t capacity, std::size_t byteBudget);

    // The image kept under `key`, or null; valid until the next Add or Clear.
    const FontPreviewImage* Find(const std::string& key) const;
    // Keeps `image` unless `key` is there already, then drops the oldest
    // entries until both limits hold. An image larger than the whole budget
    // is not kept.
    void Add(const std::string& key, const FontPreviewImage& image);
    void Clear();

    std::size_t Size() const { return entries_.size(); }
    std::size_t Bytes() const { return bytes_; }

private:
    static std::size_t BytesOf(const FontPreviewImage& image);

    const std::size_t capacity_;
    const std::size_t byteBudget_;
    std::map<std::string, FontPreviewImage> entries_;
    std::deque<std::string> order_; // the keys in insertion order
    std::size_t bytes_ = 0;
};

} // namespace wexen::settings
