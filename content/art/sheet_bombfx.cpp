// Sheet "effect/Bomb_Effect": the time bomb's explosion over the middle of the screen.
#include "ArtKit.h"

#include <cmath>
#include <cstdio>

namespace art {

namespace {
void explosion(cairo_t* cr, double w, double h, int n) {
    double cx = w / 2, cy = h / 2, t = (n - 1) / 7.0;
    double r = w * (0.12 + 0.36 * std::sqrt(t));
    if (n <= 2) {  // white flash
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w / 2);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.5, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    }
    // fireball made of puffs
    Rng rng(n * 13 + 1);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6 + rng.range(-0.2, 0.2);
        double d = r * rng.range(0.4, 0.8);
        double pr = r * rng.range(0.35, 0.55);
        double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        Rgb c = mix(hex(0xffd23a), hex(0x6a5a6a), std::min(1.0, t * 1.2));
        pathCircle(cr, x, y, pr);
        softFillRadial(cr, c, x, y, pr, t > 0.5 ? 0 : 3);
    }
    pathCircle(cr, cx, cy, r * 0.55 * (1 - t * 0.6));
    softFillRadial(cr, mix(hex(0xfff6c0), hex(0xff7a2a), t), cx, cy, r * 0.55, 0);
    // shock ring
    pathCircle(cr, cx, cy, r * 1.1);
    setRgb(cr, {1, 1, 1}, 0.6 * (1 - t));
    cairo_set_line_width(cr, 8 * (1 - t) + 1);
    cairo_stroke(cr);
}
}  // namespace

void registerJobs(Jobs& jobs) {
    Sheet& s = jobs.sheet("effect/Bomb_Effect");
    for (int n = 1; n <= 8; ++n) {
        char name[48];
        std::snprintf(name, sizeof name, "bomb_effect_%04d.png", n);
        s.add(name, 320, 320, [n](cairo_t* cr, double w, double h) { explosion(cr, w, h, n); });
    }
}

}  // namespace art
