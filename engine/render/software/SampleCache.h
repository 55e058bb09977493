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
    // Parts larger than this a side are sampled afresh every time.
    static const int kMaxSide = 128;

    SampleCache() = default;
    ~SampleCache();
    SampleCache(const SampleCache&) = delete;
    SampleCache& operator=(const SampleCache&) = delete;

    const Picture* find(const Key& key);
    // A picture of key.w x key.h for the caller to fill, in place of the entry
    // used longest ago.
    const Picture* insert(const Key& key);
    void clear();

private:
    struct Slot {
        Key key;
        std::vector<uint32_t> pixels;
        Picture picture;
        uint64_t used = 0;
        bool valid = false;
    };
    static const size_t kSlots = 64;
    void release(Slot& slot);

    std::vector<Slot> m_vSlots;
    std::unordered_map<uint64_t, size_t> m_mapIndex;
    uint64_t m_uTick = 0;
};

}  // namespace engine
