// Frame records and the damage between two of them. The match of the two
// item lists is an in-order one (a common subsequence): a pixel outside every
// unmatched item's bounds is covered by the same items in the same order in
// both frames, so it keeps its colour. A cheap look-ahead finds the match; a
// worse match only costs a larger rectangle, never a wrong pixel.
#include "FrameDamage.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include "../Texture2D.h"

namespace engine {

namespace {

// How far ahead a lost item is looked for in the other frame.
const size_t kLookAhead = 48;
// Past this share of the window one full redraw costs less than many pieces.
const double kFullRedrawShare = 0.6;

// Eight bytes a step: every drawn frame hashes hundreds of quads. The hash
// only sorts out unequal items quickly; equal ones are compared in full.
uint64_t mixHash(uint64_t h, const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (; size >= 8; p += 8, size -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 31;
    }
    for (; size > 0; ++p, --size) h = (h ^ *p) * 1099511628211ull;
    return h;
}

// Of one quad, on top of its draw state's hash: two lanes side by side, so the
// multiplies do not wait on each other (a frame hashes a thousand quads).
uint64_t quadHash(uint64_t state, const Quad& q) {
    static_assert(sizeof(Quad) % 16 == 0, "a quad is whole pairs of words");
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&q);
    uint64_t a = state, b = state ^ 0x632be59bd9b4e019ull;
    for (size_t i = 0; i < sizeof(Quad); i += 16) {
        uint64_t w0, w1;
        std::memcpy(&w0, p + i, 8);
        std::memcpy(&w1, p + i + 8, 8);
        a = (a ^ w0) * 0x9e3779b97f4a7c15ull;
        b = (b ^ w1) * 0xc2b2ae3d27d4eb4full;
        a ^= a >> 31;
        b ^= b >> 29;
    }
    return a ^ (b * 0x165667b19e3779f9ull);
}

// Of what all quads of one draw share.
uint64_t stateHash(const FrameItem& it) {
    uint64_t h = 14695981039346656037ull;
    h = mixHash(h, &it.texture, sizeof it.texture);
    h = mixHash(h, &it.textureSerial, sizeof it.textureSerial);
    h = mixHash(h, &it.smooth, sizeof it.smooth);
    h = mixHash(h, &it.blend, sizeof it.blend);
    h = mixHash(h, &it.clipped, sizeof it.clipped);
    if (it.clipped) h = mixHash(h, &it.clip, sizeof it.clip);
    return h;
}

// Adds a rectangle, merging it into one it touches; over the limit, the pair
// whose union grows least is merged.
void addDamage(std::vector<PixelRect>& rects, const PixelRect& r) {
    if (r.empty()) return;
    for (PixelRect& d : rects) {
        PixelRect u = uniteRects(d, r);
        if (d.intersects(r) || u.area() <= d.area() + r.area()) {
            d = u;
            return;
        }
    }
    rects.push_back(r);
    while (rects.size() > kMaxDamageRects) {
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                long long grow = uniteRects(rects[i], rects[j]).area() - rects[i].area() - rects[j].area();
                if (best < 0 || grow < best) best = grow, bi = i, bj = j;
            }
        rects[bi] = uniteRects(rects[bi], rects[bj]);
        rects.erase(rects.begin() + (long)bj);
    }
}

// Merging can make rectangles overlap new neighbours: merge until none do.
void settle(std::vector<PixelRect>& rects) {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j)
                if (rects[i].intersects(rects[j])) {
                    rects[i] = uniteRects(rects[i], rects[j]);
                    rects.erase(rects.begin() + (long)j);
                    merged = true;
                }
    }
}

// Window pixels from a scaled coordinate, clamped far outside any window so
// that a huge one cannot overflow the conversion.
int pixelOf(double v) { return (int)std::max(-1e8, std::min(1e8, v)); }

bool isFiniteQuad(const Quad& q) {
    for (const V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr})
        if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->u) || !std::isfinite(v->v)) return false;
    return true;
}

// Index of the first item from `from` (at most kLookAhead on) equal to `want`,
// or npos. The hashes sort out the unequal ones without touching the items.
size_t findAhead(const FrameRecord& record, size_t from, const FrameItem& want) {
    const std::vector<uint64_t>& hashes = record.hashes();
    const size_t end = std::min(hashes.size(), from + kLookAhead);
    for (size_t k = from; k < end; ++k)
        if (hashes[k] == want.hash && record.items()[k] == want) return k;
    return std::string::npos;
}

}  // namespace

PixelRect intersectRects(const PixelRect& a, const PixelRect& b) {
    PixelRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return r.empty() ? PixelRect() : r;
}

PixelRect uniteRects(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return PixelRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool FrameItem::operator==(const FrameItem& o) const {
    return hash == o.hash && sameState(o) && std::memcmp(&quad, &o.quad, sizeof quad) == 0;
}

void FrameRecord::begin(int viewportWidth, int viewportHeight, const Size& designSize, const Color4F& clearColor) {
    m_vItems.clear();
    m_vHashes.clear();
    m_bLastState = false;
    m_uNonFinite = 0;
    m_iWidth = std::max(0, viewportWidth);
    m_iHeight = std::max(0, viewportHeight);
    m_fScaleX = designSize.width > 0.f ? m_iWidth / designSize.width : 1.f;
    m_fScaleY = designSize.height > 0.f ? m_iHeight / designSize.height : 1.f;
    m_tClear = clearColor;
}

PixelRect FrameRecord::toPixels(const Rect& r) const {
    // A NaN edge clips everything away.
    if (!std::isfinite(r.getMinX() + r.getMinY() + r.getMaxX() + r.getMaxY())) return PixelRect();
    const int x0 = pixelOf(std::round(r.getMinX() * m_fScaleX)), y0 = pixelOf(std::round(r.getMinY() * m_fScaleY));
    const int x1 = pixelOf(std::round(r.getMaxX() * m_fScaleX)), y1 = pixelOf(std::round(r.getMaxY() * m_fScaleY));
    return PixelRect{x0, y0, std::max(x0, x1), std::max(y0, y1)};
}

void FrameRecord::add(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend,
                      const PixelRect* clip) {
    FrameItem it;  // every field set below: no zeroing of the whole item first
    it.hash = 0;
    it.texture = texture;
    it.textureSerial = texture ? texture->getContentSerial() : 0;
    it.smooth = texture ? texture->isAntiAlias() : false;
    it.blend = blend;
    it.clipped = clip != nullptr;
    if (clip) it.clip = *clip;
    const PixelRect limit = clip ? intersectRects(*clip, window()) : window();
    if (!m_bLastState || !m_tLastState.sameState(it)) {
        m_tLastState = it;
        m_uLastStateHash = stateHash(it);
        m_bLastState = true;
    }
    const uint64_t state = m_uLastStateHash;
    for (size_t i = 0; i < count; ++i) {
        it.quad = quads[i];
        const Quad& q = it.quad;
        float x0 = std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x}), x1 = std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x});
        float y0 = std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y}), y1 = std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y});
        // Generous bounds: a pixel is drawn when its centre is inside, never outside these.
        PixelRect b{pixelOf(std::floor(x0 * m_fScaleX)) - 1, pixelOf(std::floor(y0 * m_fScaleY)) - 1,
                    pixelOf(std::ceil(x1 * m_fScaleX)) + 1, pixelOf(std::ceil(y1 * m_fScaleY)) + 1};
        // A quad with a NaN or infinite coordinate (a broken particle file) covers
        // nothing: no renderer draws it, and it changes no pixel.
        const bool finite = isFiniteQuad(q);
        if (!finite) ++m_uNonFinite;
        it.bounds = finite ? intersectRects(b, limit) : PixelRect();
        it.hash = quadHash(state, it.quad);
        m_vItems.push_back(it);
        m_vHashes.push_back(it.hash);
    }
}

bool FrameRecord::sameTarget(const FrameRecord& o) const {
    return m_iWidth == o.m_iWidth && m_iHeight == o.m_iHeight && m_fScaleX == o.m_fScaleX &&
           m_fScaleY == o.m_fScaleY && m_tClear.r == o.m_tClear.r && m_tClear.g == o.m_tClear.g &&
           m_tClear.b == o.m_tClear.b && m_tClear.a == o.m_tClear.a;
}

std::vector<PixelRect> computeDamage(const FrameRecord& before, const FrameRecord& now) {
    const PixelRect whole = now.window();
    if (!before.sameTarget(now)) return {whole};
    const std::vector<FrameItem>& a = before.items();
    const std::vector<FrameItem>& b = now.items();
    std::vector<PixelRect> rects;
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] == b[j]) {
            ++i, ++j;
            continue;
        }
        const size_t k = findAhead(before, i + 1, b[j]);  // items of `before` gone before b[j]
        const size_t l = findAhead(now, j + 1, a[i]);     // items of `now` new before a[i]
        if (k != std::string::npos && (l == std::string::npos || k - i <= l - j)) {
            for (; i < k; ++i) addDamage(rects, a[i].bounds);
        } else if (l != std::string::npos) {
            for (; j < l; ++j) addDamage(rects, b[j].bounds);
        } else {
            addDamage(rects, a[i++].bounds);
            addDamage(rects, b[j++].bounds);
        }
    }
    for (; i < a.size(); ++i) addDamage(rects, a[i].bounds);
    for (; j < b.size(); ++j) addDamage(rects, b[j].bounds);
    settle(rects);
    long long area = 0;
    for (const PixelRect& r : rects) area += r.area();
    if (area > kFullRedrawShare * (double)whole.area()) return {whole};
    return rects;
}

}  // namespace engine
