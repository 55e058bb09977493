// Two parts of one texture drawn one right over the other (a bubble's animal
// under its shell), kept composed into one premultiplied picture: each frame
// then blends that once instead of both. Found by both parts' sample keys and
// where each lies in the picture, so a hit gives the picture composing again
// would.
#pragma once
#include <pixman.h>
#include <cstdint>
#include <memory>
#include <vector>
#include "SampleCache.h"

namespace engine {

class PairCache {
public:
    struct Key {
        SampleCache::Key under, over;
        // In the picture's pixels: each part's reach origin and its drawn box.
        int32_t place[12] = {};
        bool operator==(const Key& o) const;
        uint64_t hash() const;
    };

    PairCache() = default;
    ~PairCache();
    PairCache(const PairCache&) = delete;
    PairCache& operator=(const PairCache&) = delete;

    pixman_image_t* find(const Key& key);
    // A transparent w x h picture for the caller to compose, in place of the
    // entry used longest ago.
    pixman_image_t* insert(const Key& key, int w, int h);

private:
    struct Slot {
        Key key;
        uint64_t hash = 0, used = 0;
        std::unique_ptr<uint32_t[]> pixels;
        size_t capacity = 0;
        pixman_image_t* image = nullptr;
    };
    static const size_t kSlots = 48;
    std::vector<Slot> m_vSlots;
    uint64_t m_uTick = 0;
};

}  // namespace engine
