#include "settings/ui/appearance/preview_cache.h"

namespace wexen::settings {

PreviewCache::PreviewCache(std::size_t capacity, std::size_t byteBudget)
    : capacity_(capacity), byteBudget_(byteBudget) {}

std::size_t PreviewCache::BytesOf(const FontPreviewImage& image) { return image.Png ? image.Png->size() : 0; }

const FontPreviewImage* PreviewCache::Find(const std::string& key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

void PreviewCache::Add(const std::string& key, const FontPreviewImage& image) {
    const std::size_t bytes = BytesOf(image);
    if (bytes > byteBudget_ || capacity_ == 0 || !entries_.emplace(key, image).second)
        return;
    order_.push_back(key);
    bytes_ += bytes;
    while (order_.size() > capacity_ || bytes_ > byteBudget_) {
        const auto oldest = entries_.find(order_.front());
        bytes_ -= BytesOf(oldest->second);
        entries_.erase(oldest);
        order_.pop_front();
    }
}

void PreviewCache::Clear() {
    entries_.clear();
    order_.clear();
    bytes_ = 0;
}

} // namespace wexen::settings
