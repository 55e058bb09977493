// Drawing one quad on the CPU with the GL renderer's rules. A quad whose
// corners form a parallelogram with one colour (every sprite, label and layer)
// is one convex polygon under one affine map; anything else is drawn as the
// two triangles GL would draw (bl, br, tl) and (tr, tl, br), each with its own
// map, and the shared edge's pixels go to exactly one of them.
#include "QuadRaster.h"
#include "OverRows.h"
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// GL blend factors (the values of the GL enums; no GL header needed here).
enum : uint32_t {
    kZero = 0, kOne = 1, kSrcColor = 0x300, kOneMinusSrcColor = 0x301, kSrcAlpha = 0x302,
    kOneMinusSrcAlpha = 0x303, kDstAlpha = 0x304, kOneMinusDstAlpha = 0x305, kDstColor = 0x306,
    kOneMinusDstColor = 0x307, kSrcAlphaSaturate = 0x308,
};

// Texture coordinates and steps pixman's 16.16 fixed point holds, with room to spare.
const double kMaxSamplerCoord = 30000.0;

inline uint32_t div255(uint32_t t) {
    t += 128;
    return (t + (t >> 8)) >> 8;
}
inline uint32_t ch(uint32_t p, int shift) { return (p >> shift) & 0xff; }
inline uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// One factor of GL's blend equation for one channel (0..255). `c` is the
// channel's own source or destination value, picked by the factor.
inline uint32_t factor(uint32_t f, uint32_t sc, uint32_t sa, uint32_t dc, uint32_t da) {
    switch (f) {
        case kZero: return 0;
        case kOne: return 255;
        case kSrcColor: return sc;
        case kOneMinusSrcColor: return 255 - sc;
        case kSrcAlpha: return sa;
        case kOneMinusSrcAlpha: return 255 - sa;
        case kDstAlpha: return da;
        case kOneMinusDstAlpha: return 255 - da;
        case kDstColor: return dc;
        case kOneMinusDstColor: return 255 - dc;
        case kSrcAlphaSaturate: return std::min(sa, 255 - da);
        default: return 255;
    }
}

// Any blend function, channel by channel (alpha takes 1 for the saturate factor).
inline uint32_t blendAny(uint32_t s, uint32_t d, const BlendFunc& bf) {
    const uint32_t sa = ch(s, 24), da = ch(d, 24);
    uint32_t out[4];
    for (int i = 0; i < 4; ++i) {
        const int shift = 24 - 8 * i;
        const uint32_t sc = ch(s, shift), dc = ch(d, shift);
        uint32_t fs = factor(bf.src, sc, sa, dc, da), fd = factor(bf.dst, sc, sa, dc, da);
        if (i == 0 && bf.src == kSrcAlphaSaturate) fs = 255;
        out[i] = std::min<uint32_t>(255, div255(sc * fs + dc * fd));
    }
    return pack(out[0], out[1], out[2], out[3]);
}

enum BlendKind { kBlendStraight, kBlendPremultiplied, kBlendAdd, kBlendAddOne, kBlendOther };

BlendKind kindOf(const BlendFunc& b) {
    if (b.src == kSrcAlpha && b.dst == kOneMinusSrcAlpha) return kBlendStraight;
    if (b.src == kOne && b.dst == kOneMinusSrcAlpha) return kBlendPremultiplied;
    if (b.src == kSrcAlpha && b.dst == kOne) return kBlendAdd;
    if (b.src == kOne && b.dst == kOne) return kBlendAddOne;
    return kBlendOther;
}

}  // namespace

// A convex polygon in canvas pixels with its attributes as affine functions of
// the pixel position: value = c + gx * x + gy * y.
struct QuadRaster::Poly {
    double x[4], y[4];
    int n = 0;
    double u[3], v[3];     // texel coordinates
    double col[4][3];      // r, g, b, a
    bool uniform = true;   // one colour: col[k][0] alone
    uint32_t colour[4];    // the uniform colour, 0..255
    // Every canvas pixel the polygon can cover, unclipped: what the sampler must
    // reach does not depend on the part being drawn.
    PixelRect reach;
};

// A corner in canvas pixels and texels, with its colour.
struct QuadRaster::Pt {
    double x, y, u, v, c[4];
};

namespace {

using Pt = QuadRaster::Pt;

// The affine attributes of triangle a, b, c; false when it has no area.
bool affineOf(const Pt& a, const Pt& b, const Pt& c, double out[][3], const double* const* values, int count) {
    const double m00 = b.x - a.x, m01 = c.x - a.x, m10 = b.y - a.y, m11 = c.y - a.y;
    const double det = m00 * m11 - m01 * m10;
    if (!(std::fabs(det) > 1e-9)) return false;
    const double i00 = m11 / det, i01 = -m01 / det, i10 = -m10 / det, i11 = m00 / det;
    for (int k = 0; k < count; ++k) {
        const double fa = values[k][0], d1 = values[k][1] - fa, d2 = values[k][2] - fa;
        const double gx = d1 * i00 + d2 * i10, gy = d1 * i01 + d2 * i11;
        out[k][0] = fa - gx * a.x - gy * a.y;
        out[k][1] = gx;
        out[k][2] = gy;
    }
    return true;
}

// The quad's corners bl, br, tl, tr in canvas pixels (rows top first) and
// texels; false for a NaN or infinite coordinate.
bool canvasPoints(const Quad& q, double sx, double sy, int height, const SoftTexture* tex, Pt pt[4]) {
    const V2F_C4B_T2F* in[4] = {&q.bl, &q.br, &q.tl, &q.tr};
    const double tw = tex ? tex->width : 1, th = tex ? tex->height : 1;
    for (int i = 0; i < 4; ++i) {
        const V2F_C4B_T2F& v = *in[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.u) || !std::isfinite(v.v)) return false;
        pt[i].x = (double)v.x * sx;
        pt[i].y = height - (double)v.y * sy;
        pt[i].u = v.u * tw;
        pt[i].v = v.v * th;
        pt[i].c[0] = v.r, pt[i].c[1] = v.g, pt[i].c[2] = v.b, pt[i].c[3] = v.a;
    }
    return true;
}

struct Shape {
    bool uniform, parallelogram, overwrite, upright;
};

Shape shapeOf(const Pt pt[4], bool textured, bool opaqueSource, const BlendFunc& blend) {
    const Pt &bl = pt[0], &br = pt[1], &tl = pt[2], &tr = pt[3];
    Shape s;
    s.uniform = true;
    for (int i = 1; i < 4; ++i)
        for (int k = 0; k < 4; ++k) s.uniform = s.uniform && pt[i].c[k] == pt[0].c[k];
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-3; };
    s.parallelogram = s.uniform && near(bl.x + tr.x, br.x + tl.x) && near(bl.y + tr.y, br.y + tl.y) &&
                      near(bl.u + tr.u, br.u + tl.u) && near(bl.v + tr.v, br.v + tl.v);
    // An opaque picture (or colour) that replaces what lies under it, onto an
    // upright rectangle: pixman alone, a copy or a fill.
    const bool white = bl.c[0] == 255 && bl.c[1] == 255 && bl.c[2] == 255;
    s.overwrite = s.uniform && bl.c[3] == 255 && (!textured || (opaqueSource && white)) &&
                  (kindOf(blend) == kBlendStraight || kindOf(blend) == kBlendPremultiplied);
    s.upright = bl.x == tl.x && br.x == tr.x && bl.y == br.y && tl.y == tr.y;
    return s;
}

}  // namespace

QuadRaster::QuadRaster() = default;

QuadRaster::~QuadRaster() {
    if (m_pScratch) pixman_image_unref(m_pScratch);
    if (m_pScratchColour) pixman_image_unref(m_pScratchColour);
    for (WholeSample& w : m_aWhole)
        if (w.image) pixman_image_unref(w.image);
}

// Rows whose centres cross the polygon, limited to `limit`: each row's pixels
// with centres in [left, right), so neighbouring polygons never share a pixel.
// The box around them comes back (empty: nothing to draw). An upright
// rectangle is its box: its rows are only listed when asked for (rectRows).
PixelRect QuadRaster::spansOf(const Poly& p, const PixelRect& limit, bool upright) {
    m_vSpans.clear();
    double ymin = p.y[0], ymax = p.y[0], xmin = p.x[0], xmax = p.x[0];
    for (int i = 1; i < p.n; ++i) {
        ymin = std::min(ymin, p.y[i]), ymax = std::max(ymax, p.y[i]);
        xmin = std::min(xmin, p.x[i]), xmax = std::max(xmax, p.x[i]);
    }
    const int row0 = std::max(limit.y0, (int)std::max(-1.0, std::ceil(std::min(ymin, 1e7) - 0.5)));
    const int row1 = std::min(limit.y1, (int)std::min(1e7, std::ceil(std::max(ymax, -1.0) - 0.5)));
    // No pixel beyond the polygon's extent, however the edges' arithmetic rounds
    // for coordinates far outside the window.
    const int left = std::max(limit.x0, (int)std::max(-1.0, std::ceil(std::min(xmin, 1e7) - 0.5)));
    const int right = std::min(limit.x1, (int)std::min(1e7, std::ceil(std::max(xmax, -1.0) - 0.5)));
    if (upright)  // every row alike: what the edge walk below gives, found once
        return left < right && row0 < row1 ? PixelRect{left, row0, right, row1} : PixelRect();
    for (int row = row0; row < row1; ++row) {
        const double yc = row + 0.5;
        double xl = 1e300, xr = -1e300;
        for (int i = 0; i < p.n; ++i) {
            double x0 = p.x[i], y0 = p.y[i], x1 = p.x[(i + 1) % p.n], y1 = p.y[(i + 1) % p.n];
            if (y0 > y1) std::swap(x0, x1), std::swap(y0, y1);
            if (!(yc >= y0 && yc < y1)) continue;
            const double x = x0 + (yc - y0) * (x1 - x0) / (y1 - y0);
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        if (!(xl < xr)) continue;
        const int a = std::max(left, (int)std::max(-1.0, std::ceil(std::min(xl, 1e7) - 0.5)));
        const int b = std::min(right, (int)std::min(1e7, std::ceil(std::max(xr, -1.0) - 0.5)));
        if (a < b) m_vSpans.push_back(Span{row, a, b});
    }
    if (m_vSpans.empty()) return PixelRect();
    PixelRect box{m_vSpans.front().x0, m_vSpans.front().y, m_vSpans.front().x1, m_vSpans.back().y + 1};
    for (const Span& sp : m_vSpans) box.x0 = std::min(box.x0, sp.x0), box.x1 = std::max(box.x1, sp.x1);
    return box;
}

void QuadRaster::rectRows(const PixelRect& box) {
    m_vSpans.clear();
    for (int row = box.y0; row < box.y1; ++row) m_vSpans.push_back(Span{row, box.x0, box.x1});
}

// The quad's map from pixels to texels, set on both views of the texture. It
// is taken from a corner of the quad, so that its constant part stays small,
// and it is the same for every box: a quad drawn in pieces samples each pixel
// exactly as when drawn whole. False when pixman's 16.16 fixed point cannot
// hold it (a quad shrunk to a few pixels, or stretched past that range).
bool QuadRaster::setSampling(const Poly& p, const SoftTexture& tex, int& ox, int& oy) {
    m_bTranslation = false;
    ox = (int)std::max(-1e6, std::min(1e6, std::floor(p.x[0])));
    oy = (int)std::max(-1e6, std::min(1e6, std::floor(p.y[0])));
    const double u0 = p.u[0] + p.u[1] * ox + p.u[2] * oy, v0 = p.v[0] + p.v[1] * ox + p.v[2] * oy;
    const double bx0 = p.reach.x0 - ox, by0 = p.reach.y0 - oy, bx1 = p.reach.x1 - ox, by1 = p.reach.y1 - oy;
    bool inRange = std::fabs(bx0) < kMaxSamplerCoord && std::fabs(by0) < kMaxSamplerCoord &&
                   std::fabs(bx1) < kMaxSamplerCoord && std::fabs(by1) < kMaxSamplerCoord;
    for (double c : {u0, v0, p.u[1], p.u[2], p.v[1], p.v[2]}) inRange = inRange && std::fabs(c) < kMaxSamplerCoord;
    for (int k = 0; k < 4 && inRange; ++k) {
        const double x = (k & 1) ? bx1 : bx0, y = (k & 2) ? by1 : by0;
        inRange = std::fabs(u0 + p.u[1] * x + p.u[2] * y) < kMaxSamplerCoord &&
                  std::fabs(v0 + p.v[1] * x + p.v[2] * y) < kMaxSamplerCoord;
    }
    if (!inRange) return false;
    pixman_f_transform ft;
    ft.m[0][0] = p.u[1], ft.m[0][1] = p.u[2], ft.m[0][2] = u0;
    ft.m[1][0] = p.v[1], ft.m[1][1] = p.v[2], ft.m[1][2] = v0;
    ft.m[2][0] = 0, ft.m[2][1] = 0, ft.m[2][2] = 1;
    pixman_transform& t = m_tMap;
    if (!pixman_transform_from_pixman_f_transform(&t, &ft)) return false;
    // One texel per pixel, texel centres on pixel centres (a sprite on whole
    // pixels), as pixman's own fixed point has it: no map at all, so pixman
    // copies rows instead of sampling, with the very same texels.
    const pixman_fixed_t one = pixman_fixed_1;
    if (t.matrix[0][0] == one && t.matrix[0][1] == 0 && t.matrix[1][0] == 0 && t.matrix[1][1] == one &&
        (t.matrix[0][2] & 0xffff) == 0 && (t.matrix[1][2] & 0xffff) == 0) {
        for (pixman_image_t* view : {tex.image, tex.colourView}) {
            pixman_image_set_transform(view, nullptr);
            pixman_image_set_filter(view, PIXMAN_FILTER_NEAREST, nullptr, 0);
            pixman_image_set_repeat(view, PIXMAN_REPEAT_PAD);
        }
        // src_x = box.x0 - ox then reads texel x + (u0 - ox) for pixel x.
        ox -= pixman_fixed_to_int(t.matrix[0][2]);
        oy -= pixman_fixed_to_int(t.matrix[1][2]);
        m_bTranslation = true;
        return true;
    }
    // Nearest sampling: pixman takes the lower texel on a texel boundary, GL the upper.
    if (!tex.smooth) {
        ft.m[0][2] += 1.0 / 65536, ft.m[1][2] += 1.0 / 65536;
        if (!pixman_transform_from_pixman_f_transform(&t, &ft)) return false;
    }
    for (pixman_image_t* view : {tex.image, tex.colourView}) {
        pixman_image_set_transform(view, &t);
        pixman_image_set_filter(view, tex.smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(view, PIXMAN_REPEAT_PAD);
    }
    return true;
}

// The texture sampled at every pixel centre of `box` into the scratch picture,
// times the quad's one colour when `withColour`.
void QuadRaster::sampleToScratch(const Poly& p, const SoftTexture& tex, const PixelRect& box, bool withColour) {
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    ensureScratch(w, h);
    int ox = 0, oy = 0;
    if (!setSampling(p, tex, ox, oy)) {
        sampleByHand(p, tex, box);
        if (withColour)
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    uint32_t& f = m_vScratch[(size_t)j * m_iScratchW + i];
                    f = pack(div255(ch(f, 24) * p.colour[3]), div255(ch(f, 16) * p.colour[0]),
                             div255(ch(f, 8) * p.colour[1]), div255(ch(f, 0) * p.colour[2]));
                }
        return;
    }
    sampleInto(p, tex, box, withColour, ox, oy, m_pScratch);
}

// The texture, its map already set, sampled over `box` into `dst` from (0, 0).
void QuadRaster::sampleInto(const Poly& p, const SoftTexture& tex, const PixelRect& box, bool withColour, int ox,
                            int oy, pixman_image_t* dst) {
    pixman_image_t* mask = nullptr;
    if (withColour) {
        // Each channel times its own: a component-alpha mask of the colour.
        const pixman_color_t c{(uint16_t)(p.colour[0] * 257), (uint16_t)(p.colour[1] * 257),
                               (uint16_t)(p.colour[2] * 257), (uint16_t)(p.colour[3] * 257)};
        mask = pixman_image_create_solid_fill(&c);
        pixman_image_set_component_alpha(mask, 1);
    }
    pixman_image_composite32(PIXMAN_OP_SRC, tex.image, mask, dst, box.x0 - ox, box.y0 - oy, 0, 0, 0, 0,
                             box.x1 - box.x0, box.y1 - box.y0);
    if (mask) pixman_image_unref(mask);
}

// An upright opaque picture copied as it is.
void QuadRaster::copyOpaque(Canvas& canvas, const Poly& p, const SoftTexture& tex, const PixelRect& box) {
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    int ox = 0, oy = 0;
    if (setSampling(p, tex, ox, oy)) {
        if (pixman_image_t* whole = m_bTranslation ? nullptr : wholeSample(p, tex, ox, oy)) {
            pixman_image_composite32(PIXMAN_OP_SRC, whole, nullptr, canvas.image, box.x0 - p.reach.x0,
                                     box.y0 - p.reach.y0, 0, 0, box.x0, box.y0, w, h);
            return;
        }
        pixman_image_composite32(PIXMAN_OP_SRC, tex.image, nullptr, canvas.image, box.x0 - ox, box.y0 - oy, 0, 0,
                                 box.x0, box.y0, w, h);
        return;
    }
    sampleToScratch(p, tex, box, false);
    pixman_image_composite32(PIXMAN_OP_SRC, m_pScratch, nullptr, canvas.image, 0, 0, 0, 0, box.x0, box.y0, w, h);
}

// The quad's whole reach in the window sampled through the map setSampling
// just set (the same map for every box, so the same pixels as sampling each
// box), found again while the texture, the map and the reach stay; null for a
// turning or small quad, which is sampled box by box as before.
pixman_image_t* QuadRaster::wholeSample(const Poly& p, const SoftTexture& tex, int ox, int oy) {
    const int w = p.reach.x1 - p.reach.x0, h = p.reach.y1 - p.reach.y0;
    if (m_tMap.matrix[0][1] != 0 || m_tMap.matrix[1][0] != 0) return nullptr;
    if (w <= kWholeMinSide && h <= kWholeMinSide) return nullptr;
    SampleCache::Key key;
    key.texture = tex.generation;
    for (int k = 0; k < 3; ++k) key.map[k] = m_tMap.matrix[0][k], key.map[3 + k] = m_tMap.matrix[1][k];
    key.x = p.reach.x0 - ox, key.y = p.reach.y0 - oy, key.w = w, key.h = h;
    key.colour = 0xffffffffu;
    key.smooth = tex.smooth;
    WholeSample* pick = &m_aWhole[0];
    for (WholeSample& slot : m_aWhole) {
        if (slot.image && slot.key == key) {
            slot.used = ++m_uWholeTick;
            return slot.image;
        }
        if (slot.used < pick->used) pick = &slot;
    }
    if (pick->image) pixman_image_unref(pick->image);
    pick->key = key;
    pick->pixels.assign((size_t)w * h, 0);
    pick->image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, pick->pixels.data(), w * 4);
    pick->used = ++m_uWholeTick;
    sampleInto(p, tex, p.reach, false, ox, oy, pick->image);
    return pick->image;
}

// The blends pixman's operators give exactly, for a quad of one colour. GL's
// fragment f (texel times colour, not premultiplied) is blended as
//   SRC_ALPHA, ONE_MINUS_SRC_ALPHA:  OVER of f's colour (alpha taken as 1) through f's alpha
//   ONE, ONE_MINUS_SRC_ALPHA:        OVER of f as it is
//   SRC_ALPHA, ONE:                  ADD of f's colour through f's alpha
//   ONE, ONE:                        ADD of f as it is
// with f the texture's own two views when the colour is white, else the scratch
// picture of texel times colour. Pixels outside the polygon are clipped away.
void QuadRaster::composite(Canvas& canvas, const Poly& p, const SoftTexture* tex, int kind, const PixelRect& box,
                           bool clipToSpans) {
    const bool through = kind == kBlendStraight || kind == kBlendAdd;
    const pixman_op_t op = kind == kBlendStraight || kind == kBlendPremultiplied ? PIXMAN_OP_OVER : PIXMAN_OP_ADD;
    if (!tex) {
        uint32_t c[4] = {p.colour[0], p.colour[1], p.colour[2], p.colour[3]};
        if (through)
            for (int k = 0; k < 3; ++k) c[k] = div255(c[k] * c[3]);
        const pixman_color_t colour{(uint16_t)(c[0] * 257), (uint16_t)(c[1] * 257), (uint16_t)(c[2] * 257),
                                    (uint16_t)(c[3] * 257)};
        m_vBoxes.clear();
        if (!clipToSpans) m_vBoxes.push_back(pixman_box32_t{box.x0, box.y0, box.x1, box.y1});
        for (const Span& s : m_vSpans) m_vBoxes.push_back(pixman_box32_t{s.x0, s.y, s.x1, s.y + 1});
        pixman_image_fill_boxes(op, canvas.image, &colour, (int)m_vBoxes.size(), m_vBoxes.data());
        return;
    }
    const bool white = p.colour[0] == 255 && p.colour[1] == 255 && p.colour[2] == 255 && p.colour[3] == 255;
    // Sampled first on its own (pixman's quick scaling paths), then blended
    // from that picture: one pass of bilinear sampling, not two, and none at
    // all for a part sampled alike before.
    int sx = 0, sy = 0, ox = 0, oy = 0;
    const int reachW = p.reach.x1 - p.reach.x0, reachH = p.reach.y1 - p.reach.y0;
    pixman_image_t *alphaView = nullptr, *colourView = nullptr;
    const bool small = SampleCache::fits(reachW, reachH);
    const bool mapped = setSampling(p, *tex, ox, oy);
    // A small part on whole texels blended through its own alpha is kept
    // premultiplied too: a picture masked by itself takes pixman's slow general
    // path every frame.
    if (mapped && white && (!through || (m_bTranslation && !small))) {
        // Texels as they are: the texture's own views.
        alphaView = tex->image;
        colourView = tex->colourView;
        sx = box.x0 - ox;
        sy = box.y0 - oy;
    } else if (const SampleCache::Picture* pic = small && mapped && m_tMap.matrix[0][1] == 0 && m_tMap.matrix[1][0] == 0
                                                     ? cachedPart(p, *tex, white, through, ox, oy)
                                                     : nullptr) {
        sx = box.x0 - p.reach.x0;
        sy = box.y0 - p.reach.y0;
        if (through || op == PIXMAN_OP_OVER) {
            // Premultiplied already: a plain OVER or ADD of the kept picture.
            if (op == PIXMAN_OP_OVER && !clipToSpans) overPlain(canvas, pic->alpha, sx, sy, box);
            else compositeClipped(canvas, op, pic->alpha, nullptr, sx, sy, box, clipToSpans);
            return;
        }
        alphaView = pic->alpha;
        colourView = pic->colour;
    } else {
        sampleToScratch(p, *tex, box, !white);  // may make the scratch pictures anew
        alphaView = m_pScratch;
        colourView = m_pScratchColour;
    }
    compositeClipped(canvas, op, through ? colourView : alphaView, through ? alphaView : nullptr, sx, sy, box,
                     clipToSpans);
}

// The part's whole reach sampled through the map setSampling just set, as the
// cache keeps it; null for a large part not seen before (sampled box by box).
// Upright parts only: a turning picture (the sun) comes at a new angle every
// frame and would only push the others out. The whole reach is kept, not the
// box: a quad cut by a changed rectangle that moves every frame (the bobbing
// launcher's) is found again.
const SampleCache::Picture* QuadRaster::cachedPart(const Poly& p, const SoftTexture& tex, bool white, bool through,
                                                   int ox, int oy) {
    const int reachW = p.reach.x1 - p.reach.x0, reachH = p.reach.y1 - p.reach.y0;
    const SampleCache::Key key = partKey(p, tex, white, through, ox, oy);
    bool fresh = false;
    SampleCache& cache = SampleCache::isSmall(reachW, reachH) ? m_tCache : m_tLargeCache;
    const SampleCache::Picture* pic = cache.lookup(key, fresh);
    if (!pic || !fresh) return pic;
    if (through) {
        sampleToScratch(p, tex, p.reach, !white);
        pixman_image_composite32(PIXMAN_OP_SRC, m_pScratchColour, m_pScratch, pic->alpha, 0, 0, 0, 0, 0, 0, reachW,
                                 reachH);
    } else {
        sampleInto(p, tex, p.reach, !white, ox, oy, pic->alpha);
    }
    return pic;
}

// What a part's sampled pixels depend on, with the map setSampling just set.
SampleCache::Key QuadRaster::partKey(const Poly& p, const SoftTexture& tex, bool white, bool through, int ox,
                                     int oy) const {
    SampleCache::Key key;
    key.texture = tex.generation;
    for (int k = 0; k < 3; ++k) key.map[k] = m_tMap.matrix[0][k], key.map[3 + k] = m_tMap.matrix[1][k];
    key.x = p.reach.x0 - ox, key.y = p.reach.y0 - oy, key.w = p.reach.x1 - p.reach.x0, key.h = p.reach.y1 - p.reach.y0;
    key.colour = white ? 0xffffffffu : pack(p.colour[3], p.colour[0], p.colour[1], p.colour[2]);
    key.smooth = tex.smooth;
    // Blended through its own alpha, the part is kept with its colour already
    // times that alpha (pixman's own product, so the same bytes the masked
    // blend makes): then each frame is a plain OVER or ADD, which pixman has
    // quick paths for, where a picture masked by itself has none.
    key.premultiplied = through;
    return key;
}

// One composite of `src` (through `mask`, read at the same place) onto the
// box, only on the polygon's spans when `clipToSpans`.
void QuadRaster::compositeClipped(Canvas& canvas, int op, pixman_image_t* src, pixman_image_t* mask, int sx, int sy,
                                  const PixelRect& box, bool clipToSpans) {
    pixman_region32_t region;
    if (clipToSpans) {
        m_vBoxes.clear();
        for (const Span& s : m_vSpans) m_vBoxes.push_back(pixman_box32_t{s.x0, s.y, s.x1, s.y + 1});
        pixman_region32_init_rects(&region, m_vBoxes.data(), (int)m_vBoxes.size());
        pixman_image_set_clip_region32(canvas.image, &region);
    }
    pixman_image_composite32((pixman_op_t)op, src, mask, canvas.image, sx, sy, sx, sy, box.x0, box.y0,
                             box.x1 - box.x0, box.y1 - box.y0);
    if (clipToSpans) {
        pixman_image_set_clip_region32(canvas.image, nullptr);
        pixman_region32_fini(&region);
    }
}

void QuadRaster::ensureScratch(int w, int h) {
    if (m_pScratch && w <= m_iScratchW && h <= m_iScratchH) return;
    if (m_pScratch) pixman_image_unref(m_pScratch);
    m_iScratchW = std::max(w, m_iScratchW);
    m_iScratchH = std::max(h, m_iScratchH);
    m_vScratch.assign((size_t)m_iScratchW * m_iScratchH, 0);
    m_pScratch =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, m_iScratchW, m_iScratchH, m_vScratch.data(), m_iScratchW * 4);
    if (m_pScratchColour) pixman_image_unref(m_pScratchColour);
    m_pScratchColour =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, m_iScratchW, m_iScratchH, m_vScratch.data(), m_iScratchW * 4);
}

// GL's sampling of one texel or four, clamped at the edges, for every pixel of
// the box into the scratch picture.
void QuadRaster::sampleByHand(const Poly& p, const SoftTexture& tex, const PixelRect& box) {
    auto texel = [&](long x, long y) {
        x = std::max(0L, std::min((long)tex.width - 1, x));
        y = std::max(0L, std::min((long)tex.height - 1, y));
        return tex.texels[(size_t)y * tex.width + x];
    };
    auto clampCoord = [](double c) { return std::max(-1e9, std::min(1e9, c)); };
    for (int j = 0; j < box.y1 - box.y0; ++j)
        for (int i = 0; i < box.x1 - box.x0; ++i) {
            const double x = box.x0 + i + 0.5, y = box.y0 + j + 0.5;
            const double u = clampCoord(p.u[0] + p.u[1] * x + p.u[2] * y);
            const double v = clampCoord(p.v[0] + p.v[1] * x + p.v[2] * y);
            uint32_t out;
            if (!tex.smooth) {
                out = texel((long)std::floor(u), (long)std::floor(v));
            } else {
                const double fu = u - 0.5, fv = v - 0.5;
                const long x0 = (long)std::floor(fu), y0 = (long)std::floor(fv);
                const double ax = fu - x0, ay = fv - y0;
                const uint32_t t00 = texel(x0, y0), t10 = texel(x0 + 1, y0), t01 = texel(x0, y0 + 1),
                               t11 = texel(x0 + 1, y0 + 1);
                out = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const double c = ch(t00, shift) * (1 - ax) * (1 - ay) + ch(t10, shift) * ax * (1 - ay) +
                                     ch(t01, shift) * (1 - ax) * ay + ch(t11, shift) * ax * ay;
                    out |= (uint32_t)std::lround(c) << shift;
                }
            }
            m_vScratch[(size_t)j * m_iScratchW + i] = out;
        }
}

// The colour multiply and the blend, span by span.
void QuadRaster::blendSpans(Canvas& canvas, const Poly& p, bool textured, const BlendFunc& blend,
                            const PixelRect& box) {
    const BlendKind kind = kindOf(blend);
    const bool white = p.uniform && p.colour[0] == 255 && p.colour[1] == 255 && p.colour[2] == 255 &&
                       p.colour[3] == 255;
    for (const Span& s : m_vSpans) {
        uint32_t* dst = canvas.pixels + (size_t)s.y * canvas.stride;
        const uint32_t* src = textured ? m_vScratch.data() + (size_t)(s.y - box.y0) * m_iScratchW - box.x0 : nullptr;
        const double yc = s.y + 0.5;
        for (int x = s.x0; x < s.x1; ++x) {
            uint32_t f = textured ? src[x] : 0xffffffffu;
            if (!white) {
                uint32_t c[4];
                if (p.uniform) {
                    for (int k = 0; k < 4; ++k) c[k] = p.colour[k];
                } else {
                    const double xc = x + 0.5;
                    for (int k = 0; k < 4; ++k) {
                        const double val = p.col[k][0] + p.col[k][1] * xc + p.col[k][2] * yc;
                        c[k] = (uint32_t)std::lround(std::min(255.0, std::max(0.0, val)));
                    }
                }
                f = pack(div255(ch(f, 24) * c[3]), div255(ch(f, 16) * c[0]), div255(ch(f, 8) * c[1]),
                         div255(ch(f, 0) * c[2]));
            }
            const uint32_t fa = f >> 24;
            const uint32_t d = dst[x];
            switch (kind) {
                case kBlendStraight:
                    if (fa == 0) break;
                    if (fa == 255) {
                        dst[x] = f;
                        break;
                    }
                    dst[x] = pack(div255(fa * fa + ch(d, 24) * (255 - fa)), div255(ch(f, 16) * fa + ch(d, 16) * (255 - fa)),
                                  div255(ch(f, 8) * fa + ch(d, 8) * (255 - fa)), div255(ch(f, 0) * fa + ch(d, 0) * (255 - fa)));
                    break;
                case kBlendPremultiplied:
                    dst[x] = pack(std::min<uint32_t>(255, fa + div255(ch(d, 24) * (255 - fa))),
                                  std::min<uint32_t>(255, ch(f, 16) + div255(ch(d, 16) * (255 - fa))),
                                  std::min<uint32_t>(255, ch(f, 8) + div255(ch(d, 8) * (255 - fa))),
                                  std::min<uint32_t>(255, ch(f, 0) + div255(ch(d, 0) * (255 - fa))));
                    break;
                case kBlendAdd:
                    if (fa == 0) break;
                    dst[x] = pack(std::min<uint32_t>(255, div255(fa * fa) + ch(d, 24)),
                                  std::min<uint32_t>(255, div255(ch(f, 16) * fa) + ch(d, 16)),
                                  std::min<uint32_t>(255, div255(ch(f, 8) * fa) + ch(d, 8)),
                                  std::min<uint32_t>(255, div255(ch(f, 0) * fa) + ch(d, 0)));
                    break;
                case kBlendAddOne:
                    dst[x] = pack(std::min<uint32_t>(255, fa + ch(d, 24)), std::min<uint32_t>(255, ch(f, 16) + ch(d, 16)),
                                  std::min<uint32_t>(255, ch(f, 8) + ch(d, 8)), std::min<uint32_t>(255, ch(f, 0) + ch(d, 0)));
                    break;
                default: dst[x] = blendAny(f, d, blend); break;
            }
        }
    }
}

// The whole quad (a parallelogram) or one of its triangles as a polygon with
// its affine attributes and reach; false when it has no area.
bool QuadRaster::polyOf(const Pt* pt, bool parallelogram, bool uniform, int part, const Canvas& canvas, Poly& p) {
    const Pt &bl = pt[0], &br = pt[1], &tl = pt[2], &tr = pt[3];
    struct Tri {
        const Pt *a, *b, *c;
    };
    const Tri tris[2] = {{&bl, &br, &tl}, {&tr, &tl, &br}};
    const Tri& t = tris[part];
    if (parallelogram) {
        const Pt* order[4] = {&bl, &br, &tr, &tl};
        for (int i = 0; i < 4; ++i) p.x[i] = order[i]->x, p.y[i] = order[i]->y;
        p.n = 4;
    } else {
        p.x[0] = t.a->x, p.y[0] = t.a->y, p.x[1] = t.b->x, p.y[1] = t.b->y, p.x[2] = t.c->x, p.y[2] = t.c->y;
        p.n = 3;
    }
    const double uvs[2][3] = {{t.a->u, t.b->u, t.c->u}, {t.a->v, t.b->v, t.c->v}};
    const double* uvRows[2] = {uvs[0], uvs[1]};
    double uv[2][3];
    if (!affineOf(*t.a, *t.b, *t.c, uv, uvRows, 2)) return false;
    for (int k = 0; k < 3; ++k) p.u[k] = uv[0][k], p.v[k] = uv[1][k];
    p.uniform = uniform;
    for (int k = 0; k < 4; ++k) p.colour[k] = (uint32_t)t.a->c[k];
    if (!uniform) {
        double cs[4][3];
        const double* rows[4];
        for (int k = 0; k < 4; ++k) {
            cs[k][0] = t.a->c[k], cs[k][1] = t.b->c[k], cs[k][2] = t.c->c[k];
            rows[k] = cs[k];
        }
        affineOf(*t.a, *t.b, *t.c, p.col, rows, 4);
    }
    double xmin = p.x[0], xmax = p.x[0], ymin = p.y[0], ymax = p.y[0];
    for (int i = 1; i < p.n; ++i) {
        xmin = std::min(xmin, p.x[i]), xmax = std::max(xmax, p.x[i]);
        ymin = std::min(ymin, p.y[i]), ymax = std::max(ymax, p.y[i]);
    }
    auto clampTo = [](double v, int hi) { return (int)std::max(0.0, std::min((double)hi, v)); };
    p.reach = PixelRect{clampTo(std::floor(xmin), canvas.width), clampTo(std::floor(ymin), canvas.height),
                        clampTo(std::ceil(xmax), canvas.width), clampTo(std::ceil(ymax), canvas.height)};
    return true;
}

// Two upright white quads blended straight, `over` drawn right after `under`:
// composed once as `over` OVER `under` (both premultiplied, each only on the
// pixels whose centres it covers), then that picture is blended onto the
// canvas. Where one part alone covers a pixel the bytes are those of drawing it
// alone; where both do, the rounding of one blend instead of two. False, with
// nothing drawn, for quads this does not take: the caller draws them one by one.
bool QuadRaster::drawPair(Canvas& canvas, const Quad& under, const Quad& over, const SoftTexture& tex,
                          const BlendFunc& blend, const PixelRect& limitIn, unsigned long long& filled) {
    if (kindOf(blend) != kBlendStraight) return false;
    const PixelRect window{0, 0, canvas.width, canvas.height};
    Poly polys[2];
    PixelRect boxes[2];
    const Quad* quads[2] = {&under, &over};
    for (int k = 0; k < 2; ++k) {
        Pt pt[4];
        if (!canvasPoints(*quads[k], m_fScaleX, m_fScaleY, canvas.height, &tex, pt)) return false;
        const Shape shape = shapeOf(pt, true, false, blend);
        bool white = true;
        for (int c = 0; c < 4; ++c) white = white && pt[0].c[c] == 255;
        if (!shape.parallelogram || !shape.upright || !white) return false;
        if (!polyOf(pt, true, true, 0, canvas, polys[k])) return false;
        const PixelRect& r = polys[k].reach;
        if (!SampleCache::isSmall(r.x1 - r.x0, r.y1 - r.y0)) return false;
        boxes[k] = spansOf(polys[k], window, true);
        if (boxes[k].empty()) return false;
    }
    const PixelRect whole = uniteRects(boxes[0], boxes[1]);
    PairCache::Key key;
    int origin[2][2];
    for (int k = 0; k < 2; ++k) {
        if (!setSampling(polys[k], tex, origin[k][0], origin[k][1]) || m_tMap.matrix[0][1] != 0 ||
            m_tMap.matrix[1][0] != 0)
            return false;
        (k ? key.over : key.under) = partKey(polys[k], tex, true, true, origin[k][0], origin[k][1]);
        const PixelRect& r = polys[k].reach;
        const int32_t at[6] = {r.x0 - whole.x0, r.y0 - whole.y0, boxes[k].x0 - whole.x0, boxes[k].y0 - whole.y0,
                               boxes[k].x1 - whole.x0, boxes[k].y1 - whole.y0};
        std::copy(at, at + 6, key.place + 6 * k);
    }
    pixman_image_t* pair = m_tPairs.find(key);
    if (!pair) {
        pair = m_tPairs.insert(key, whole.x1 - whole.x0, whole.y1 - whole.y0);
        if (!pair) return false;
        for (int k = 0; k < 2; ++k) {
            setSampling(polys[k], tex, origin[k][0], origin[k][1]);
            const SampleCache::Picture* part = cachedPart(polys[k], tex, true, true, origin[k][0], origin[k][1]);
            if (!part) return false;  // cannot happen for a small part; drawn one by one
            const PixelRect& r = polys[k].reach;
            const PixelRect& b = boxes[k];
            pixman_image_composite32(PIXMAN_OP_OVER, part->alpha, nullptr, pair, b.x0 - r.x0, b.y0 - r.y0, 0, 0,
                                     b.x0 - whole.x0, b.y0 - whole.y0, b.x1 - b.x0, b.y1 - b.y0);
        }
    }
    const PixelRect box = intersectRects(whole, intersectRects(limitIn, window));
    if (box.empty()) return true;
    filled += (unsigned long long)box.area();
    overPlain(canvas, pair, box.x0 - whole.x0, box.y0 - whole.y0, box);
    return true;
}

// A premultiplied picture without a map OVER the box, its pixel (sx, sy) on
// the box's corner: by the wide rows where they are, else by pixman.
void QuadRaster::overPlain(Canvas& canvas, pixman_image_t* src, int sx, int sy, const PixelRect& box) {
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    if (w <= 0 || h <= 0) return;
    const uint32_t* bits = pixman_image_get_data(src);
    const int srcStride = pixman_image_get_stride(src) / 4;
    const bool inside = sx >= 0 && sy >= 0 && sx + w <= pixman_image_get_width(src) &&
                        sy + h <= pixman_image_get_height(src) && box.x0 >= 0 && box.y0 >= 0 &&
                        box.x1 <= canvas.width && box.y1 <= canvas.height;
    if (inside && bits &&
        overRows(canvas.pixels + (size_t)box.y0 * canvas.stride + box.x0, canvas.stride,
                 bits + (size_t)sy * srcStride + sx, srcStride, w, h))
        return;
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, canvas.image, sx, sy, 0, 0, box.x0, box.y0, w, h);
}

bool QuadRaster::overwritesAll(const Canvas& canvas, const Quad& q, const SoftTexture* tex, bool opaqueSource,
                               const BlendFunc& blend, const PixelRect& limit) const {
    Pt pt[4];
    if (limit.empty() || !canvasPoints(q, m_fScaleX, m_fScaleY, canvas.height, tex, pt)) return false;
    const Shape shape = shapeOf(pt, tex != nullptr, opaqueSource, blend);
    if (!shape.overwrite || !shape.upright || !shape.parallelogram) return false;
    // The pixels whose centres it covers, as spansOf finds them.
    const double x0 = std::min(pt[0].x, pt[1].x), x1 = std::max(pt[0].x, pt[1].x);
    const double y0 = std::min(pt[0].y, pt[2].y), y1 = std::max(pt[0].y, pt[2].y);
    return std::ceil(x0 - 0.5) <= limit.x0 && std::ceil(x1 - 0.5) >= limit.x1 && std::ceil(y0 - 0.5) <= limit.y0 &&
           std::ceil(y1 - 0.5) >= limit.y1;
}

QuadSkip QuadRaster::draw(Canvas& canvas, const Quad& q, const SoftTexture* tex, bool opaqueSource,
                          const BlendFunc& blend, const PixelRect& limitIn, unsigned long long& filled) {
    const PixelRect limit = intersectRects(limitIn, PixelRect{0, 0, canvas.width, canvas.height});
    if (limit.empty()) return kQuadDrawn;
    Pt pt[4];
    if (!canvasPoints(q, m_fScaleX, m_fScaleY, canvas.height, tex, pt)) return kQuadNotFinite;
    const Shape shape = shapeOf(pt, tex != nullptr, opaqueSource, blend);
    const bool uniform = shape.uniform, parallelogram = shape.parallelogram, overwrite = shape.overwrite,
               upright = shape.upright;

    const int parts = parallelogram ? 1 : 2;
    for (int part = 0; part < parts; ++part) {
        Poly p;
        if (!polyOf(pt, parallelogram, uniform, part, canvas, p)) continue;  // no area: nothing to draw
        const bool rect = upright && parallelogram;
        const PixelRect box = spansOf(p, limit, rect);
        if (box.empty()) continue;
        unsigned long long area = rect ? (unsigned long long)box.area() : 0;
        for (const Span& sp : m_vSpans) area += (unsigned long long)(sp.x1 - sp.x0);
        filled += area;
        if (overwrite && rect) {
            if (!tex) {
                const pixman_color_t c{(uint16_t)(p.colour[0] * 257), (uint16_t)(p.colour[1] * 257),
                                       (uint16_t)(p.colour[2] * 257), (uint16_t)(p.colour[3] * 257)};
                const pixman_box32_t r{box.x0, box.y0, box.x1, box.y1};
                pixman_image_fill_boxes(PIXMAN_OP_SRC, canvas.image, &c, 1, &r);
            } else {
                copyOpaque(canvas, p, *tex, box);
            }
            continue;
        }
        const BlendKind kind = kindOf(blend);
        if (uniform && kind != kBlendOther) {
            composite(canvas, p, tex, kind, box, !rect);
            continue;
        }
        if (tex) sampleToScratch(p, *tex, box, false);
        if (rect) rectRows(box);
        blendSpans(canvas, p, tex != nullptr, blend, box);
    }
    return kQuadDrawn;
}

}  // namespace engine
