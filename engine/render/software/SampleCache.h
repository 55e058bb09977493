// Quads sampled before, kept for the next frames: a board descending a pixel
// at a time draws the same bubbles at the same texel phases over and over, so
// their smooth sampling is done once and only the blending each frame. An
// entry is found by everything its pixels depend on (the texture's upload, the
// sampler's fixed-point map, the part of the quad, the colour), so a hit gives
// exactly the pixels sampling again would.
#pragma once
#include <pixman.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class SampleCache {
public:
    struct Key {
        uint64_t texture = 0;  // the upload's own number
        int32_t map[6] = {};   // pixman's 16.16 map, first two rows
        int32_t x = 0, y = 0, w = 0, h = 0;  // the part, from the map's origin
        uint32_t colour = 0;   // multiplied in, or 0xffffffff
        uint8_t smooth = 0;
        uint8_t premultiplied = 0;  // colour times alpha, for a plain OVER or ADD
        bool operator==(const Key& o) const;
        uint64_t hash() const;
    };
    struct Picture {
        pixman_image_t* alpha = nullptr;   // a8r8g8b8
        pixman_image_t* colour = nullptr;  // the same texels, alpha taken as 1
    };
    // A part up to kSmallSide a side goes to the cache of small parts (sprites,
    // bubbles); a larger one up to kMaxPartPixels to the cache of large parts
    // (a strip as wide as the window descending with the board), which keeps it
    // only when it is asked for again in a later frame. Anything larger is
    // sampled afresh every time.
    static const int kSmallSide = 128;
    static const long kMaxPartPixels = 1L << 17;
    static bool isSmall(int w, int h) { return w <= kSmallSide && h <= kSmallSide; }
    static bool fits(int w, int h) { return isSmall(w, h) || (long)w * h <= kMaxPartPixels; }

    // At most `slots` entries of `maxPixels` pixels in all; `secondAsk`: a part
    // is only kept when it was asked for in an earlier frame too, so that one
    // that changes every frame (a flash, a fade) pushes nothing out.
    SampleCache(size_t slots, long maxPixels, bool secondAsk)
        : m_uSlots(slots), m_lMaxPixels(maxPixels), m_bSecondAsk(secondAsk) {}
    ~SampleCache();
    SampleCache(const SampleCache&) = delete;
    SampleCache& operator=(const SampleCache&) = delete;

    const Picture* find(const Key& key);
    // Found (fresh false), a new entry for the caller to fill (fresh true), or
    // null (not kept: asked for the first time).
    const Picture* lookup(const Key& key, bool& fresh);
    void nextFrame() { ++m_uFrame; }
    // A picture of key.w x key.h for the caller to fill, in place of the
    // entries used longest ago as far as the slots or the pixels need.
    const Picture* insert(const Key& key);
    void clear();

private:
    struct Slot {
        Key key;
        // Not zeroed: the caller's fill writes every pixel. A small part's
        // memory stays for the next entry in the slot.
        std::unique_ptr<uint32_t[]> pixels;
        size_t capacity = 0;
        Picture picture;
        uint64_t used = 0;
        bool valid = false;
    };
    void release(Slot& slot);
    size_t oldest() const;

    const size_t m_uSlots;
    const long m_lMaxPixels;
    const bool m_bSecondAsk;
    long m_lPixels = 0;  // held by valid entries
    static const size_t kAskedRing = 16;
    struct Asked {
        uint64_t hash = 0, frame = 0;
    };
    Asked m_aAsked[kAskedRing];  // large parts asked for lately, not kept
    size_t m_uAskedNext = 0;
    uint64_t m_uFrame = 1;
    std::vector<Slot> m_vSlots;
    std::unordered_map<uint64_t, size_t> m_mapIndex;
    uint64_t m_uTick = 0;
};

}  // namespace engine
