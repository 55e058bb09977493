// The software renderer's cache of sampled quads: a few dozen entries, the one
// used longest ago replaced first.
#include "SampleCache.h"
#include <cstring>

namespace engine {

bool SampleCache::Key::operator==(const Key& o) const {
    return texture == o.texture && std::memcmp(map, o.map, sizeof map) == 0 && x == o.x && y == o.y && w == o.w &&
           h == o.h && colour == o.colour && smooth == o.smooth &&
           premultiplied == o.premultiplied;
}

uint64_t SampleCache::Key::hash() const {
    uint64_t sum = 14695981039346656037ull ^ texture;
    auto mix = [&sum](uint64_t v) {
        sum = (sum ^ v) * 0x9e3779b97f4a7c15ull;
        sum ^= sum >> 29;
    };
    for (int32_t m : map) mix((uint32_t)m);
    mix((uint64_t)(uint32_t)x << 32 | (uint32_t)y);
    mix((uint64_t)(uint32_t)w << 32 | (uint32_t)h);
    mix((uint64_t)colour << 16 | (uint64_t)premultiplied << 8 | smooth);
    return sum;
}

SampleCache::~SampleCache() { clear(); }

void SampleCache::release(Slot& slot) {
    if (slot.picture.alpha) pixman_image_unref(slot.picture.alpha);
    if (slot.picture.colour) pixman_image_unref(slot.picture.colour);
    slot.picture = Picture();
    slot.valid = false;
}

void SampleCache::clear() {
    for (Slot& s : m_vSlots) release(s);
    m_vSlots.clear();
    m_mapIndex.clear();
}

const SampleCache::Picture* SampleCache::find(const Key& key) {
    auto it = m_mapIndex.find(key.hash());
    if (it == m_mapIndex.end()) return nullptr;
    Slot& s = m_vSlots[it->second];
    if (!s.valid || !(s.key == key)) return nullptr;
    s.used = ++m_uTick;
    return &s.picture;
}

const SampleCache::Picture* SampleCache::insert(const Key& key) {
    size_t pick = m_vSlots.size();
    if (m_vSlots.size() < kSlots) {
        m_vSlots.emplace_back();
    } else {
        pick = 0;
        for (size_t i = 1; i < m_vSlots.size(); ++i)
            if (m_vSlots[i].used < m_vSlots[pick].used) pick = i;
        auto old = m_mapIndex.find(m_vSlots[pick].key.hash());
        if (old != m_mapIndex.end() && old->second == pick) m_mapIndex.erase(old);
        release(m_vSlots[pick]);
    }
    Slot& s = m_vSlots[pick];
    s.key = key;
    s.pixels.assign((size_t)key.w * key.h, 0);
    s.picture.alpha = pixman_image_create_bits(PIXMAN_a8r8g8b8, key.w, key.h, s.pixels.data(), key.w * 4);
    s.picture.colour = pixman_image_create_bits(PIXMAN_x8r8g8b8, key.w, key.h, s.pixels.data(), key.w * 4);
    s.used = ++m_uTick;
    s.valid = true;
    m_mapIndex[key.hash()] = pick;
    return &s.picture;
}

}  // namespace engine
