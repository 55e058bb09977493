// Sheets "effect/lighting" (chain-shot bolts, 220 px long so the scene can stretch them to a
// segment's length) and "effect/light" (the spark at each bolt's end); frames 1–4 strike,
// 5–10 flicker in a loop.
#include "ArtKit.h"

#include <cmath>
#include <cstdio>

namespace art {

namespace {

void bolt(cairo_t* cr, double w, double h, int n) {
    // Frames 1 to 4 reveal a quarter more of the bolt each time; later frames show it whole.
    double grow = n <= 4 ? n / 4.0 : 1.0;
    // Seeding by frame number gives each frame its own zigzag, repeatable from run to run.
    Rng rng(n * 31 + 7);
    const int segs = 9;
    double xs[segs + 1], ys[segs + 1];
    for (int i = 0; i <= segs; ++i) {
        ys[i] = h * i / segs;
        // Both ends stay on the centre line so that bolts laid end to end meet. Inner points stray
        // at most 22 % of the width, 8.8 px at 40.
        xs[i] = w / 2 + ((i == 0 || i == segs) ? 0 : rng.range(-w * 0.22, w * 0.22));
    }
    // Rounding gives 2, 5, 7 and 9 segments for frames 1 to 4, growing from the top.
    int last = std::max(1, (int)std::round(segs * grow));
    const double widths[3] = {20, 10, 4};
    const double alpha[3] = {0.35, 0.9, 1.0};
    const Rgb cols[3] = {hex(0x9a6aff), hex(0xfff27a), {1, 1, 1}};
    // The same points are stroked from widest to narrowest, so the white core ends up above the
    // yellow and violet glow.
    for (int pass = 0; pass < 3; ++pass) {
        cairo_new_path(cr);
        cairo_move_to(cr, xs[0], ys[0]);
        for (int i = 1; i <= last; ++i) cairo_line_to(cr, xs[i], ys[i]);
        // Frames 5, 7 and 9 drop to 80 % opacity, which makes the flicker.
        setRgb(cr, cols[pass], alpha[pass] * (n >= 5 && n % 2 ? 0.8 : 1.0));
        cairo_set_line_width(cr, widths[pass]);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
}

void spark(cairo_t* cr, double w, double h, int n) {
    double cx = w / 2, cy = h / 2;
    // Grows by quarters, then wavers between 0.6 and 1.
    double s = n <= 4 ? n / 4.0 : 0.8 + 0.2 * std::sin(n * 1.9);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.3, 0.6, 0.85, 1, 0.6 * s);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.5, 0.4, 1, 0);
    cairo_set_source(cr, p);
    // Painting the whole frame leaves the corners clear, because the gradient is fully transparent
    // from radius w / 2 outwards.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    pathStar(cr, cx, cy, w * 0.45 * s, w * 0.08, 4, n * 11.0);
    setRgb(cr, {1, 1, 1}, 0.95);
    cairo_fill(cr);
}

}  // namespace

void registerJobs(Jobs& jobs) {
    Sheet& bolts = jobs.sheet("effect/lighting");
    Sheet& sparks = jobs.sheet("effect/light");
    for (int n = 1; n <= 10; ++n) {
        char name[40];
        std::snprintf(name, sizeof name, "lighting%03d.png", n);
        bolts.add(name, 40, 220, [n](cairo_t* cr, double w, double h) { bolt(cr, w, h, n); });
        std::snprintf(name, sizeof name, "light%02d.png", n);
        sparks.add(name, 64, 64, [n](cairo_t* cr, double w, double h) { spark(cr, w, h, n); });
    }
}

}  // namespace art
