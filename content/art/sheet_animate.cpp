// Sheet "effect/Game_Animate": the clean effect played where a matched bubble bursts
// (frames 0 to 8; frame 0 is the still shown while it waits for its delay), and the white
// pieces the board's bursts tint and throw about (fx_*.png: a shell shard, a spark, a shock
// ring, a beam's bright head, a confetti strip).
#include "ArtKit.h"
#include "Specials.h"

#include <cmath>
#include <cstdio>

namespace art {

namespace {

// Wider than the bubble so the pop can fly out past its neighbours' edges.
const int kFrame = 130;

double easeOut(double t) { return 1 - (1 - t) * (1 - t); }

// A matched bubble's pop over frames 1 to 8 (0.07 s each): a bright flash, the shell's
// pieces and droplets flung out fast and slowing, a ring of air widening and thinning, and
// sparkles that twinkle up and out, well past the bubble's own 27 px. Everything stays
// within `reach` of the centre, inside the frame the scene turns at random.
void popFrame(cairo_t* cr, double cx, double cy, double reach, int n) {
    const double t = (n - 1) / 7.0, e = easeOut(t);
    if (n <= 2) {  // the flash: a soft disc and an eight-point burst
        const double k = n == 1 ? 1 : 0.5;
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 30);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.95, 0.95 * k);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.7, 0.9, 1, 0);
        pathCircle(cr, cx, cy, 30);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        pathStar(cr, cx, cy, 26 + 10 * (n - 1), 9, 8, 0);
        setRgb(cr, hex(0xfffbe0), 0.9 * k);
        cairo_fill(cr);
    }
    // the ring of air
    const double rr = 27 + (reach - 31) * e;
    pathCircle(cr, cx, cy, rr);
    setRgb(cr, hex(0xbfefff), 0.95 * (1 - t));
    cairo_set_line_width(cr, 7 * (1 - t) + 1);
    cairo_stroke(cr);
    // the shell's pieces: short bright arcs flying out and turning
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3 + 0.25 + t * 0.6, d = 20 + (reach - 26) * 0.8 * e;
        cairo_new_path(cr);
        cairo_arc(cr, cx + std::cos(a) * (d - 20), cy + std::sin(a) * (d - 20), 20, a - 0.28, a + 0.28);
        setRgb(cr, {1, 1, 1}, 1 - t);
        cairo_set_line_width(cr, 3.5 * (1 - 0.6 * t));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // droplets: glossy beads in the bubble's blues, pink and gold
    static const uint32_t drops[4] = {0x8fd8ff, 0xffffff, 0xff9ad0, 0xfff07a};
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 + 0.1, speed = i % 2 ? 0.8 : 1.0;
        const double d = 16 + (reach - 22) * e * speed, r = (i % 2 ? 3.6 : 4.8) * (1 - 0.55 * t);
        const double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        pathCircle(cr, x, y, r);
        setRgb(cr, hex(drops[i % 4]), 1 - 0.6 * t);
        cairo_fill_preserve(cr);
        setRgb(cr, hex(0x3a6aa8), 0.6 * (1 - t));  // a thin rim keeps the white beads visible on pale skies
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        pathCircle(cr, x - r * 0.3, y - r * 0.3, r * 0.35);
        setRgb(cr, {1, 1, 1}, 0.9 * (1 - t));
        cairo_fill(cr);
    }
    // sparkles between the droplets: they swell, then shrink away while drifting outwards
    if (n >= 2) {
        const double st = (n - 2) / 6.0, size = 8 * std::sin(st * M_PI) + 1.5;
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 2 + M_PI / 4 + 0.1, d = 20 + (reach - 30) * easeOut(st);
            pathStar(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, size, size * 0.3, 4, i * 15.0);
            setRgb(cr, i % 2 ? hex(0xfff27a) : hex(0xffffff), 1 - 0.5 * st);
            cairo_fill_preserve(cr);
            setRgb(cr, hex(0xe0a020), 0.7 * (1 - st));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    }
}

void cleanEffect(cairo_t* cr, double w, double h, int n) {
    const double cx = w / 2, cy = h / 2;
    if (n == 0) {
        // the emptied shell flashing white while it waits for its turn to pop
        drawBubbleShell(cr, cx, cy, 27);
        gloss(cr, cx, cy, 22, 22, 0.8);
        pathCircle(cr, cx, cy, 29);
        setRgb(cr, {1, 1, 1}, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        return;
    }
    popFrame(cr, cx, cy, w / 2 - 3, n);
}
}  // namespace

// A curved piece of bubble shell, white so the scene can tint it.
void shardPiece(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, 2, h * 0.7);
    cairo_curve_to(cr, w * 0.3, 1, w * 0.7, 1, w - 2, h * 0.55);
    cairo_line_to(cr, w * 0.6, h - 2);
    cairo_curve_to(cr, w * 0.45, h * 0.55, w * 0.25, h * 0.6, 2, h * 0.7);
    cairo_close_path(cr);
    setRgb(cr, {1, 1, 1}, 0.95);
    cairo_fill_preserve(cr);
    setRgb(cr, kInk, 0.35);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// A four-point twinkle with a soft glow.
void sparkPiece(cairo_t* cr, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    pathCircle(cr, w / 2, h / 2, w / 2);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    pathStar(cr, w / 2, h / 2, w / 2 - 1, w * 0.1, 4, 0);
    setRgb(cr, {1, 1, 1});
    cairo_fill(cr);
}

// The bomb's shock ring: a bright band, soft on both sides.
void ringPiece(cairo_t* cr, double w, double h) {
    const double r = w / 2 - 6;
    for (int k = 0; k < 3; ++k) {
        pathCircle(cr, w / 2, h / 2, r);
        setRgb(cr, {1, 1, 1}, k == 2 ? 1.0 : 0.3);
        cairo_set_line_width(cr, k == 0 ? 11 : k == 1 ? 7 : 3);
        cairo_stroke(cr);
    }
}

// The bright head of a cross beam: a long glowing lozenge, pointing right.
void beamHead(cairo_t* cr, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.8, 1, 1, 0.9, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 1);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h / 2 - 3);
    cairo_curve_to(cr, w * 0.6, h * 0.1, w * 0.9, h * 0.1, w - 1, h / 2);
    cairo_curve_to(cr, w * 0.9, h * 0.9, w * 0.6, h * 0.9, 0, h / 2 + 3);
    cairo_close_path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void registerJobs(Jobs& jobs) {
    Sheet& s = jobs.sheet("effect/Game_Animate");
    s.add("fx_shard.png", 18, 12, shardPiece);
    s.add("fx_spark.png", 26, 26, sparkPiece);
    s.add("fx_ring.png", 128, 128, ringPiece);
    s.add("fx_beam.png", 120, 36, beamHead);
    s.add("fx_confetti.png", 8, 14, [](cairo_t* cr, double w, double h) {
        pathRoundRect(cr, 0.5, 0.5, w - 1, h - 1, 2);
        setRgb(cr, {1, 1, 1});
        cairo_fill(cr);
    });
    for (int n = 0; n <= 8; ++n) {
        char name[48];
        std::snprintf(name, sizeof name, "clean_effect_%04d.png", n);
        s.add(name, kFrame, kFrame, [n](cairo_t* cr, double w, double h) { cleanEffect(cr, w, h, n); });
    }
}

}  // namespace art
