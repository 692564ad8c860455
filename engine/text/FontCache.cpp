/*
 * Hands out shared fonts by face and size, opening each through Font::Open on a miss and stamping
 * each use with a growing counter that decides eviction.
 */
#include "engine/text/FontCache.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

FontCache& FontCache::Instance() {
    static FontCache cache;
    return cache;
}

std::shared_ptr<Font> FontCache::Get(const FontFace& face, int pixelSize) {
    auto key = std::make_pair(face, pixelSize);
    if (auto it = fonts.find(key); it != fonts.end()) {
        it->second.lastUse = ++useClock;
        return it->second.font;
    }
    // Failure is remembered by face alone, so after one size fails no new size is tried, though
    // sizes already held are still returned above.
    if (failed.contains(face)) return nullptr;
    auto opened = Font::Open(face, pixelSize);
    if (!opened) {
        failed.insert(face);
        Log::Error(opened.ErrorMessage());
        return nullptr;
    }
    if (fonts.size() >= Capacity) {
        auto oldest = std::min_element(fonts.begin(), fonts.end(), [](const auto& x, const auto& y) {
            return x.second.lastUse < y.second.lastUse;
        });
        fonts.erase(oldest);
    }
    Entry& entry = fonts[key];
    entry.font = std::move(opened).Value();
    entry.lastUse = ++useClock;
    return entry.font;
}

}  // namespace engine
