// Premultiplied ARGB rows blended OVER other rows, eight pixels at a time where
// the processor has AVX2: dst = src + dst * (255 - src alpha) / 255 for each
// channel, rounded and saturated exactly as pixman does it, so a pixel comes
// out the same whichever of the two draws it.
#pragma once
#include <cstdint>

namespace engine {

// False, with nothing written, where the wide path is not there (the caller
// then asks pixman).
bool overRows(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int width, int height);

}  // namespace engine
