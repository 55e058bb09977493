// The software renderer's cache of composed part pairs: a few dozen entries,
// the one used longest ago replaced first.
#include "PairCache.h"
#include <cstring>

namespace engine {

bool PairCache::Key::operator==(const Key& o) const {
    return under == o.under && over == o.over && std::memcmp(place, o.place, sizeof place) == 0;
}

uint64_t PairCache::Key::hash() const {
    // Only the lower part's hash is multiplied, so swapping the two parts generally changes the
    // result.
    uint64_t h = under.hash() * 0x9e3779b97f4a7c15ull ^ over.hash();
    for (int32_t v : place) h = (h ^ (uint32_t)v) * 0x100000001b3ull;
    return h;
}

PairCache::~PairCache() {
    // The images only borrow the slots' pixels, so they are released here, before the vector frees
    // those buffers.
    for (Slot& s : m_vSlots)
        if (s.image) pixman_image_unref(s.image);
}

pixman_image_t* PairCache::find(const Key& key) {
    const uint64_t h = key.hash();
    // The hash rejects most entries cheaply; the full key comparison settles collisions.
    for (Slot& s : m_vSlots)
        if (s.image && s.hash == h && s.key == key) {
            s.used = ++m_uTick;
            return s.image;
        }
    return nullptr;
}

// Does not look for an equal key, so call it after find has missed. The picture belongs to the
// cache and lasts until its slot is reused.
pixman_image_t* PairCache::insert(const Key& key, int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    Slot* pick = nullptr;
    if (m_vSlots.size() < kSlots) {
        m_vSlots.emplace_back();
        pick = &m_vSlots.back();
    } else {
        pick = &m_vSlots[0];
        for (Slot& s : m_vSlots)
            if (s.used < pick->used) pick = &s;
    }
    if (pick->image) pixman_image_unref(pick->image);
    const size_t need = (size_t)w * h;
    // A buffer only grows: one made for 100 x 100 serves a later 80 x 80 picture.
    if (pick->capacity < need) {
        pick->pixels.reset(new uint32_t[need]);
        pick->capacity = need;
    }
    // A reused buffer still holds the old picture, which would show through the new one.
    std::memset(pick->pixels.get(), 0, need * 4);
    pick->image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, pick->pixels.get(), w * 4);
    pick->key = key;
    pick->hash = key.hash();
    pick->used = ++m_uTick;
    return pick->image;
}

}  // namespace engine
