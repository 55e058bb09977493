// The wide OVER of premultiplied rows; see OverRows.h.
#include "OverRows.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define BA_OVER_AVX2 1
#endif

namespace engine {

namespace {

// One channel: src + round(dst * (255 - a) / 255), saturated, as pixman's
// (t * 257) >> 16 with t = x * y + 128.
inline uint32_t overPixel(uint32_t s, uint32_t d) {
    const uint32_t ia = 255 - (s >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // With d = 200 and source alpha 128, ia is 127 and t = 25400 + 128 = 25528; t * 257 >> 16
        // gives 100, the rounding of 99.6.
        const uint32_t t = ((d >> shift) & 0xff) * ia + 0x80;
        // A source channel larger than its alpha can push the sum past 255, and without the clamp
        // it would carry into the next channel.
        const uint32_t v = ((s >> shift) & 0xff) + ((t * 257) >> 16);
        out |= (v > 255 ? 255 : v) << shift;
    }
    return out;
}

#ifdef BA_OVER_AVX2
// The attribute allows AVX2 instructions in this function alone, so it may run only after hasAvx2
// has said yes.
__attribute__((target("avx2"))) void overRowsAvx2(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride,
                                                  int width, int height) {
    // Copies each pixel's alpha, its byte 3 in memory, over all four of its bytes; the indices
    // repeat because the shuffle works within each 128-bit half.
    const __m256i alphaBytes = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                                7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i ones = _mm256_set1_epi8((char)0xff), zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(0x80), scale = _mm256_set1_epi16(0x0101);
    for (int y = 0; y < height; ++y) {
        // Strides count pixels, not bytes.
        uint32_t* d = dst + (long)y * dstStride;
        const uint32_t* s = src + (long)y * srcStride;
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
            const __m256i alpha = _mm256_shuffle_epi8(sv, alphaBytes);
            if (_mm256_testc_si256(alpha, ones)) {  // all eight opaque: the source as it is
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), sv);
                continue;
            }
            // Tests whole pixels, not alpha alone: a pixel of alpha 0 with colour left in it still
            // adds to the destination.
            if (_mm256_testz_si256(sv, sv)) continue;  // all eight clear: the destination stays
            const __m256i inv = _mm256_xor_si256(alpha, ones);
            const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
            // The largest product, 255 * 255 = 65025, fits an unsigned 16-bit lane, and so does
            // the sum with 128 below.
            __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), _mm256_unpacklo_epi8(inv, zero));
            __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), _mm256_unpackhi_epi8(inv, zero));
            // The high half of a product with 257 is overPixel's (t * 257) >> 16.
            lo = _mm256_mulhi_epu16(_mm256_adds_epu16(lo, half), scale);
            hi = _mm256_mulhi_epu16(_mm256_adds_epu16(hi, half), scale);
            // Unpack and pack both work per 128-bit half, so the pixels return to their own order.
            const __m256i out = _mm256_adds_epu8(sv, _mm256_packus_epi16(lo, hi));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), out);
        }
        // The last width % 8 pixels, by the same arithmetic.
        for (; x < width; ++x) d[x] = overPixel(s[x], d[x]);
    }
}

bool hasAvx2() {
    static const bool s_bHas = __builtin_cpu_supports("avx2");
    return s_bHas;
}
#endif

}  // namespace

bool overRows(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int width, int height) {
#ifdef BA_OVER_AVX2
    // Tested before any write, so the caller can still draw the whole box another way.
    if (!hasAvx2()) return false;
    overRowsAvx2(dst, dstStride, src, srcStride, width, height);
    return true;
#else
    (void)dst, (void)dstStride, (void)src, (void)srcStride, (void)width, (void)height;
    return false;
#endif
}

}  // namespace engine
