// The software renderer's cache of sampled quads: a few dozen entries within a
// pixel budget, those used longest ago replaced first.
#include "SampleCache.h"
#include <cstring>

namespace engine {

// Compared field by field because padding bytes in the struct could differ between equal keys; map
// is a plain int array, so memcmp is exact there.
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
    // The casts through uint32_t matter: a y of -1 widened directly to 64 bits would set the upper
    // half too and wipe out x.
    mix((uint64_t)(uint32_t)x << 32 | (uint32_t)y);
    mix((uint64_t)(uint32_t)w << 32 | (uint32_t)h);
    mix((uint64_t)colour << 16 | (uint64_t)premultiplied << 8 | smooth);
    return sum;
}

SampleCache::~SampleCache() { clear(); }

// Gives the slot's pixels back to the budget and leaves the slot reusable. The images go before
// the memory they wrap, and only a buffer above 128 x 128 = 16384 pixels is freed.
void SampleCache::release(Slot& slot) {
    if (slot.valid) m_lPixels -= (long)slot.key.w * slot.key.h;
    if (slot.picture.alpha) pixman_image_unref(slot.picture.alpha);
    if (slot.picture.colour) pixman_image_unref(slot.picture.colour);
    slot.picture = Picture();
    slot.valid = false;
    if (slot.capacity > (size_t)kSmallSide * kSmallSide) slot.pixels.reset(), slot.capacity = 0;
}

void SampleCache::clear() {
    for (Slot& s : m_vSlots) release(s);
    m_vSlots.clear();
    m_mapIndex.clear();
    m_lPixels = 0;
}

// The valid slot used longest ago (the slots are not empty).
size_t SampleCache::oldest() const {
    size_t pick = m_vSlots.size();
    for (size_t i = 0; i < m_vSlots.size(); ++i)
        if (m_vSlots[i].valid && (pick == m_vSlots.size() || m_vSlots[i].used < m_vSlots[pick].used)) pick = i;
    return pick;
}

const SampleCache::Picture* SampleCache::find(const Key& key) {
    auto it = m_mapIndex.find(key.hash());
    if (it == m_mapIndex.end()) return nullptr;
    Slot& s = m_vSlots[it->second];
    // Different keys can share a hash, so the whole key decides; a collision counts as a miss.
    if (!s.valid || !(s.key == key)) return nullptr;
    s.used = ++m_uTick;
    return &s.picture;
}

const SampleCache::Picture* SampleCache::lookup(const Key& key, bool& fresh) {
    fresh = false;
    if (const Picture* found = find(key)) return found;
    if (m_bSecondAsk) {
        const uint64_t h = key.hash();
        bool before = false, now = false;
        for (const Asked& a : m_aAsked) {
            before = before || (a.hash == h && a.frame < m_uFrame);
            now = now || (a.hash == h && a.frame == m_uFrame);
        }
        // With m_bSecondAsk, a part first asked for in frame 5 is noted and gets null, a repeat in
        // frame 5 gets null without a second note, and a request in frame 6 is kept, unless 16
        // newer notes have overwritten its own.
        if (!before) {
            if (!now) m_aAsked[m_uAskedNext] = Asked{h, m_uFrame};
            if (!now) m_uAskedNext = (m_uAskedNext + 1) % kAskedRing;
            return nullptr;
        }
    }
    fresh = true;
    return insert(key);
}

const SampleCache::Picture* SampleCache::insert(const Key& key) {
    const long need = (long)key.w * key.h;
    // Room first: the oldest entries go while the slots or the pixels are short.
    for (;;) {
        size_t free = m_vSlots.size();
        for (size_t i = 0; i < m_vSlots.size() && free == m_vSlots.size(); ++i)
            if (!m_vSlots[i].valid) free = i;
        const bool slotFree = free < m_vSlots.size() || m_vSlots.size() < m_uSlots;
        // Both limits must hold: at a budget of 1048576 pixels, eight parts of 131072 fit exactly
        // and a ninth evicts the oldest.
        if (slotFree && m_lPixels + need <= m_lMaxPixels) break;
        const size_t old = oldest();
        if (old == m_vSlots.size()) break;  // nothing left to give up
        auto idx = m_mapIndex.find(m_vSlots[old].key.hash());
        // After a hash collision the index may already point to a newer slot, whose entry must
        // stay.
        if (idx != m_mapIndex.end() && idx->second == old) m_mapIndex.erase(idx);
        release(m_vSlots[old]);
    }
    size_t pick = m_vSlots.size();
    for (size_t i = 0; i < m_vSlots.size() && pick == m_vSlots.size(); ++i)
        if (!m_vSlots[i].valid) pick = i;
    if (pick == m_vSlots.size()) m_vSlots.emplace_back();
    Slot& s = m_vSlots[pick];
    s.key = key;
    // A reused buffer still holds the previous picture's texels, so the caller must write every
    // pixel.
    if (s.capacity < (size_t)need) {
        s.pixels.reset(new uint32_t[(size_t)need]);
        s.capacity = (size_t)need;
    }
    s.picture.alpha = pixman_image_create_bits(PIXMAN_a8r8g8b8, key.w, key.h, s.pixels.get(), key.w * 4);
    s.picture.colour = pixman_image_create_bits(PIXMAN_x8r8g8b8, key.w, key.h, s.pixels.get(), key.w * 4);
    s.used = ++m_uTick;
    s.valid = true;
    m_lPixels += need;
    m_mapIndex[key.hash()] = pick;
    // Points into m_vSlots, so a later insert may move or replace it; use it before asking for
    // another entry.
    return &s.picture;
}

}  // namespace engine
