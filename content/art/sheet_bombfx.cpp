// Sheet "effect/Bomb_Effect": the time bomb's explosion over the middle of the screen.
#include "ArtKit.h"

#include <cmath>
#include <cstdio>

namespace art {

namespace {
void explosion(cairo_t* cr, double w, double h, int n) {
    double cx = w / 2, cy = h / 2, t = (n - 1) / 7.0;
    double r = w * (0.14 + 0.32 * std::sqrt(t));
    if (n <= 2) {  // white flash
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w / 2);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, n == 1 ? 1 : 0.6);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.5, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    }
    // one cloud of puffs (same layout every frame so it grows smoothly): outline pass under a
    // fill pass gives a single outlined silhouette
    double alpha = 1 - std::max(0.0, t - 0.45) * 1.6;
    Rgb body = t < 0.45 ? mix(hex(0xffc83a), hex(0xff6a2a), t / 0.45) : mix(hex(0xff6a2a), hex(0x7a6a7a), (t - 0.45) / 0.55);
    auto puffs = [&](double grow) {
        Rng rng(5);
        cairo_new_path(cr);
        for (int i = 0; i < 11; ++i) {
            double a = i * 2 * M_PI / 11 + rng.range(-0.2, 0.2);
            double d = r * rng.range(0.45, 0.7), pr = r * rng.range(0.38, 0.5) + grow;
            pathCircle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, pr);
        }
        pathCircle(cr, cx, cy, r * 0.6 + grow);
    };
    puffs(3);
    setRgb(cr, kInk, 0.9 * alpha);
    cairo_fill(cr);
    puffs(0);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.2, cy - r * 0.3, r * 0.1, cx, cy, r * 1.2);
    Rgb hi = lighten(body, 0.35), lo = darken(body, 0.2);
    cairo_pattern_add_color_stop_rgba(g, 0, hi.r, hi.g, hi.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, lo.r, lo.g, lo.b, alpha);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // the hot core fades first
    if (t < 0.7) {
        double cr0 = r * 0.5 * (1 - t / 0.7);
        cairo_pattern_t* c = cairo_pattern_create_radial(cx, cy, 0, cx, cy, cr0 + 1);
        cairo_pattern_add_color_stop_rgba(c, 0, 1, 1, 0.85, 1);
        cairo_pattern_add_color_stop_rgba(c, 1, 1, 0.85, 0.3, 0);
        pathCircle(cr, cx, cy, cr0 + 1);
        cairo_set_source(cr, c);
        cairo_fill(cr);
        cairo_pattern_destroy(c);
    }
    // debris sparks flying out
    for (int i = 0; i < 10; ++i) {
        double a = i * 2 * M_PI / 10 + 0.3;
        double d = r * (0.9 + 0.6 * t);
        pathStar(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 9 * (1 - t) + 2, 3, 4, i * 25.0);
        setRgb(cr, hex(0xffe05a), 1 - t * 0.8);
        cairo_fill(cr);
    }
    // shock ring
    pathCircle(cr, cx, cy, r * 1.15);
    setRgb(cr, {1, 1, 1}, 0.7 * (1 - t));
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
