// Drawing one quad on the CPU with the GL renderer's rules. A quad whose
// corners form a parallelogram with one colour (every sprite, label and layer)
// is one convex polygon under one affine map; anything else is drawn as the
// two triangles GL would draw (bl, br, tl) and (tr, tl, br), each with its own
// map, and the shared edge's pixels go to exactly one of them.
#include "QuadRaster.h"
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

// Texture coordinates pixman's 16.16 fixed point can address, with room to spare.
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
};

namespace {

struct Pt {
    double x, y, u, v, c[4];
};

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

}  // namespace

QuadRaster::QuadRaster() = default;

QuadRaster::~QuadRaster() {
    if (m_pScratch) pixman_image_unref(m_pScratch);
}

// Rows whose centres cross the polygon, limited to `limit`: each row's pixels
// with centres in [left, right), so neighbouring polygons never share a pixel.
void QuadRaster::spansOf(const Poly& p, const PixelRect& limit) {
    m_vSpans.clear();
    double ymin = p.y[0], ymax = p.y[0];
    for (int i = 1; i < p.n; ++i) ymin = std::min(ymin, p.y[i]), ymax = std::max(ymax, p.y[i]);
    const int row0 = std::max(limit.y0, (int)std::max(-1.0, std::ceil(std::min(ymin, 1e7) - 0.5)));
    const int row1 = std::min(limit.y1, (int)std::min(1e7, std::ceil(std::max(ymax, -1.0) - 0.5)));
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
        const int a = std::max(limit.x0, (int)std::max(-1.0, std::ceil(std::min(xl, 1e7) - 0.5)));
        const int b = std::min(limit.x1, (int)std::min(1e7, std::ceil(std::max(xr, -1.0) - 0.5)));
        if (a < b) m_vSpans.push_back(Span{row, a, b});
    }
}

// The texture sampled at every pixel centre of `box` into `dst` (the scratch
// picture, or the canvas itself at the box).
bool QuadRaster::sample(const Poly& p, const SoftTexture& tex, const PixelRect& box, bool intoCanvas,
                        Canvas& canvas) {
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    // The sampler's reach: every corner of the box must map inside its range.
    for (int k = 0; k < 4; ++k) {
        const double x = (k & 1) ? box.x1 : box.x0, y = (k & 2) ? box.y1 : box.y0;
        const double u = p.u[0] + p.u[1] * x + p.u[2] * y, v = p.v[0] + p.v[1] * x + p.v[2] * y;
        if (!(std::fabs(u) < kMaxSamplerCoord && std::fabs(v) < kMaxSamplerCoord)) return false;
    }
    if (!intoCanvas && (!m_pScratch || w > m_iScratchW || h > m_iScratchH)) {
        if (m_pScratch) pixman_image_unref(m_pScratch);
        m_iScratchW = std::max(w, m_iScratchW);
        m_iScratchH = std::max(h, m_iScratchH);
        m_vScratch.assign((size_t)m_iScratchW * m_iScratchH, 0);
        m_pScratch = pixman_image_create_bits(PIXMAN_a8r8g8b8, m_iScratchW, m_iScratchH, m_vScratch.data(),
                                              m_iScratchW * 4);
    }
    pixman_f_transform ft;
    ft.m[0][0] = p.u[1], ft.m[0][1] = p.u[2], ft.m[0][2] = p.u[0];
    ft.m[1][0] = p.v[1], ft.m[1][1] = p.v[2], ft.m[1][2] = p.v[0];
    ft.m[2][0] = 0, ft.m[2][1] = 0, ft.m[2][2] = 1;
    // Nearest sampling: pixman takes the lower texel on a texel boundary, GL the upper.
    if (!tex.smooth) ft.m[0][2] += 1.0 / 65536, ft.m[1][2] += 1.0 / 65536;
    pixman_transform t;
    if (!pixman_transform_from_pixman_f_transform(&t, &ft)) return false;
    pixman_image_set_transform(tex.image, &t);
    pixman_image_set_filter(tex.image, tex.smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(tex.image, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, tex.image, nullptr, intoCanvas ? canvas.image : m_pScratch, box.x0,
                             box.y0, 0, 0, intoCanvas ? box.x0 : 0, intoCanvas ? box.y0 : 0, w, h);
    return true;
}

// The colour multiply and the blend, span by span.
void QuadRaster::blendSpans(Canvas& canvas, const Poly& p, bool textured, const BlendFunc& blend,
                            const PixelRect& box) {
    const BlendKind kind = kindOf(blend);
    const bool white = p.uniform && p.colour[0] == 255 && p.colour[1] == 255 && p.colour[2] == 255 &&
                       p.colour[3] == 255;
    for (const Span& s : m_vSpans) {
        uint32_t* dst = canvas.pixels + (size_t)s.y * canvas.width;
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

QuadSkip QuadRaster::draw(Canvas& canvas, const Quad& q, const SoftTexture* tex, bool opaqueSource,
                          const BlendFunc& blend, const PixelRect& limitIn, unsigned long long& filled) {
    const PixelRect limit = intersectRects(limitIn, PixelRect{0, 0, canvas.width, canvas.height});
    if (limit.empty()) return kQuadDrawn;
    const V2F_C4B_T2F* in[4] = {&q.bl, &q.br, &q.tl, &q.tr};
    Pt pt[4];
    const double tw = tex ? tex->width : 1, th = tex ? tex->height : 1;
    for (int i = 0; i < 4; ++i) {
        const V2F_C4B_T2F& v = *in[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.u) || !std::isfinite(v.v))
            return kQuadNotFinite;
        pt[i].x = (double)v.x * m_fScaleX;
        pt[i].y = canvas.height - (double)v.y * m_fScaleY;
        pt[i].u = v.u * tw;
        pt[i].v = v.v * th;
        pt[i].c[0] = v.r, pt[i].c[1] = v.g, pt[i].c[2] = v.b, pt[i].c[3] = v.a;
    }
    const Pt &bl = pt[0], &br = pt[1], &tl = pt[2], &tr = pt[3];
    bool uniform = true;
    for (int i = 1; i < 4; ++i)
        for (int k = 0; k < 4; ++k) uniform = uniform && pt[i].c[k] == pt[0].c[k];
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-3; };
    const bool parallelogram = uniform && near(bl.x + tr.x, br.x + tl.x) && near(bl.y + tr.y, br.y + tl.y) &&
                               near(bl.u + tr.u, br.u + tl.u) && near(bl.v + tr.v, br.v + tl.v);

    // An opaque picture (or colour) that replaces what lies under it, onto an
    // upright rectangle: pixman alone, a copy or a fill.
    const bool white = bl.c[0] == 255 && bl.c[1] == 255 && bl.c[2] == 255;
    const bool overwrite = uniform && bl.c[3] == 255 && (!tex || (opaqueSource && white)) &&
                           (kindOf(blend) == kBlendStraight || kindOf(blend) == kBlendPremultiplied);
    const bool upright = bl.x == tl.x && br.x == tr.x && bl.y == br.y && tl.y == tr.y;

    struct Tri {
        const Pt *a, *b, *c;
    };
    Tri tris[2] = {{&bl, &br, &tl}, {&tr, &tl, &br}};
    const int parts = parallelogram ? 1 : 2;
    for (int part = 0; part < parts; ++part) {
        Poly p;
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
        if (!affineOf(*t.a, *t.b, *t.c, uv, uvRows, 2)) continue;  // no area: nothing to draw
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
        spansOf(p, limit);
        if (m_vSpans.empty()) continue;
        PixelRect box{m_vSpans.front().x0, m_vSpans.front().y, m_vSpans.front().x1, m_vSpans.back().y + 1};
        for (const Span& s : m_vSpans) box.x0 = std::min(box.x0, s.x0), box.x1 = std::max(box.x1, s.x1);
        if (overwrite && upright && parallelogram) {
            const int w = box.x1 - box.x0, h = box.y1 - box.y0;
            filled += (unsigned long long)w * h;
            if (!tex) {
                pixman_color_t c{0xffff, 0xffff, 0xffff, 0xffff};
                c.red = (uint16_t)(p.colour[0] * 257), c.green = (uint16_t)(p.colour[1] * 257);
                c.blue = (uint16_t)(p.colour[2] * 257), c.alpha = (uint16_t)(p.colour[3] * 257);
                pixman_box32_t r{box.x0, box.y0, box.x1, box.y1};
                pixman_image_fill_boxes(PIXMAN_OP_SRC, canvas.image, &c, 1, &r);
                continue;
            }
            if (!sample(p, *tex, box, true, canvas)) return kQuadOutOfRange;
            continue;
        }
        if (tex && !sample(p, *tex, box, false, canvas)) return kQuadOutOfRange;
        for (const Span& s : m_vSpans) filled += (unsigned long long)(s.x1 - s.x0);
        blendSpans(canvas, p, tex != nullptr, blend, box);
    }
    return kQuadDrawn;
}

}  // namespace engine
