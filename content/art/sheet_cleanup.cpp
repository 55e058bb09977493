// Sheet "effect/CleanUpEffect": the gust of the clean-up prop that blows the clouds away.
#include "ArtKit.h"

#include <cmath>
#include <cstdio>

namespace art {

namespace {
void gust(cairo_t* cr, double w, double h, int n) {
    double t = (n - 1) / 14.0;
    // Full strength to frame 10, then a straight fade: frame 13 has t = 12/14 = 0.857 and opacity
    // 0.143 / 0.3 = 0.48, and frame 15 reaches 0.
    double fadeOut = t < 0.7 ? 1.0 : (1 - t) / 0.3;
    const double fade = 1.0;  // the whole frame fades at once below, outlines included
    cairo_push_group(cr);
    // The fixed seed repeats the same numbers in every frame, so only t moves things; an extra
    // draw would shift all later ones.
    Rng rng(11);
    for (int i = 0; i < 9; ++i) {
        double y = h * (0.15 + 0.08 * i) + rng.range(-8, 8);
        double len = w * rng.range(0.35, 0.6);
        // Travels from off the left edge to off the right, with a random head start: for len 240,
        // t 0.5 and 0.1 added, x0 = -240 + 720 * 0.75 = 300.
        double x0 = -len + (w + len) * std::min(1.0, t * 1.3 + rng.range(0, 0.2));
        double curl = rng.range(12, 26);
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y);
        cairo_curve_to(cr, x0 + len * 0.4, y - 10, x0 + len * 0.7, y + 10, x0 + len, y);
        // The centre sits one radius above the streak's end, so the arc begins exactly there.
        cairo_arc(cr, x0 + len, y - curl, curl, M_PI / 2, M_PI * 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setRgb(cr, hex(0x6b86b8), 0.45 * fade);
        cairo_set_line_width(cr, 10);
        cairo_stroke_preserve(cr);
        setRgb(cr, {1, 1, 1}, 0.9 * fade);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 10; ++i) {  // leaves carried by the wind
        // The remainder wraps a leaf that passes the right edge back to the left.
        double x = std::fmod(rng.range(0, w) + t * w * 1.2, w), y = rng.range(h * 0.1, h * 0.9);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, t * 6 + i);
        pathEllipse(cr, 0, 0, 8, 4);
        flatFill(cr, i % 2 ? hex(0x6cc84a) : hex(0xf0c040), fade, 1.5);
        cairo_restore(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, fadeOut);
}
}  // namespace

void registerJobs(Jobs& jobs) {
    Sheet& s = jobs.sheet("effect/CleanUpEffect");
    for (int n = 1; n <= 15; ++n) {
        char name[48];
        std::snprintf(name, sizeof name, "prop_cleanup_effect_%04d.png", n);
        s.add(name, 480, 360, [n](cairo_t* cr, double w, double h) { gust(cr, w, h, n); });
    }
}

}  // namespace art
