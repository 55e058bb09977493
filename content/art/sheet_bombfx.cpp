// Sheet "effect/Bomb_Effect": the time bomb's explosion over the middle of the screen.
#include "ArtKit.h"

#include <cmath>
#include <cstdio>

namespace art {

namespace {

// A ring of overlapping puffs round (cx, cy): the rough edge of fire or smoke. The same seed
// gives the same layout, so a shape that grows from frame to frame grows smoothly.
void puffPath(cairo_t* cr, double cx, double cy, double r, int count, uint32_t seed, double grow = 0) {
    Rng rng(seed);
    cairo_new_path(cr);
    for (int i = 0; i < count; ++i) {
        const double a = i * 2 * M_PI / count + rng.range(-0.15, 0.15);
        const double d = r * rng.range(0.55, 0.75), pr = r * rng.range(0.32, 0.45) + grow;
        pathCircle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, pr);
    }
    pathCircle(cr, cx, cy, r * 0.62 + grow);
}

// The current path as one shape with an ink rim round the outside, in a radial gradient.
void outlinedFill(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double ow, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy - r * 0.15, r * 0.05, cx, cy, r * 1.1);
    cairo_pattern_add_color_stop_rgb(g, 0, inner.r, inner.g, inner.b);
    cairo_pattern_add_color_stop_rgb(g, 1, outer.r, outer.g, outer.b);
    fillAsOneShape(cr, g, kInk, ow, alpha);
}

double easeOut(double t) { return 1 - (1 - t) * (1 - t); }

// The time bomb's blast over eight frames of 0.08 s; the last frame stays on screen while the
// scene fades it out, so the blast ends in a drifting cloud of smoke with a few embers.
void explosion(cairo_t* cr, double w, double h, int n) {
    const double cx = w / 2, cy = h / 2, t = (n - 1) / 7.0, e = easeOut(t);
    const double maxR = w / 2 - 4;
    // 1. the white-hot flash with light rays, first frames only
    if (n <= 3) {
        const double k = 1 - (n - 1) / 3.0;
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, maxR);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.92, k);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.85, 0.4, 0.45 * k);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.7, 0.3, 0);
        pathCircle(cr, cx, cy, maxR);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6 + 0.2, len = maxR * (0.55 + 0.4 * (i % 2)) * (0.7 + 0.3 * n / 3.0);
            cairo_new_path(cr);
            cairo_move_to(cr, cx + std::cos(a - 0.07) * 30, cy + std::sin(a - 0.07) * 30);
            cairo_line_to(cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
            cairo_line_to(cr, cx + std::cos(a + 0.07) * 30, cy + std::sin(a + 0.07) * 30);
            cairo_close_path(cr);
            setRgb(cr, hex(0xfff6c0), 0.8 * k);
            cairo_fill(cr);
        }
    }
    // 2. smoke: dark puffs that swell and rise as the fire dies down
    if (n >= 3) {
        const double st = (n - 3) / 5.0, sr = maxR * (0.5 + 0.2 * easeOut(st));
        const double rise = 14 * st, alpha = 0.85 - 0.3 * st;
        puffPath(cr, cx, cy - rise, sr, 12, 11);
        outlinedFill(cr, cx, cy - rise, sr, hex(0x9a8a98), hex(0x4a3a4a), 3, alpha);
    }
    // 3. the fireball in three layers (red rim, orange body, yellow heart), growing fast and
    //    then burning down inside the smoke
    const double fireGrow = n <= 4 ? easeOut(n / 4.0) : 1 - (n - 4) / 4.5;
    if (fireGrow > 0.05) {
        const double fr = maxR * 0.72 * fireGrow;
        puffPath(cr, cx, cy, fr, 11, 5);
        outlinedFill(cr, cx, cy, fr, hex(0xff7a2a), hex(0xd0281a), 3, 1);
        puffPath(cr, cx, cy - fr * 0.05, fr * 0.72, 9, 7);
        outlinedFill(cr, cx, cy - fr * 0.05, fr * 0.72, hex(0xffd23a), hex(0xff8a1a), 0, 1);
        puffPath(cr, cx, cy - fr * 0.08, fr * 0.42, 7, 9);
        outlinedFill(cr, cx, cy - fr * 0.08, fr * 0.42, hex(0xffffff), hex(0xfff07a), 0, 0.95);
    }
    // 4. the shock ring racing out
    if (n <= 5) {
        const double rr = maxR * (0.4 + 0.56 * easeOut(n / 5.0));
        pathCircle(cr, cx, cy, rr);
        setRgb(cr, {1, 1, 1}, 0.85 * (1 - (n - 1) / 5.0));
        cairo_set_line_width(cr, 14 * (1 - (n - 1) / 5.0) + 2);
        cairo_stroke(cr);
    }
    // 5. sparks streaking out and dark debris tumbling, embers left glowing at the end
    Rng rng(3);
    for (int i = 0; i < 16; ++i) {
        const double a = i * 2 * M_PI / 16 + rng.range(-0.2, 0.2), speed = rng.range(0.65, 1.0);
        const double d = maxR * (0.2 + 0.72 * e * speed), tail = maxR * 0.18 * (1 - t);
        const double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        if (i % 4 == 3) {  // a dark chunk of the bomb's shell
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a + t * 4);
            pathRoundRect(cr, -6, -4, 12, 8, 2);
            cairo_restore(cr);
            setRgb(cr, hex(0x3a2a3a), 1 - 0.5 * t);
            cairo_fill_preserve(cr);
            setRgb(cr, kInk);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            continue;
        }
        cairo_new_path(cr);
        cairo_move_to(cr, x - std::cos(a) * tail, y - std::sin(a) * tail);
        cairo_line_to(cr, x, y);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setRgb(cr, hex(0xffe05a), 1 - 0.6 * t);
        cairo_set_line_width(cr, 5 * (1 - 0.6 * t));
        cairo_stroke(cr);
        pathCircle(cr, x, y, 3.5 * (1 - 0.5 * t));
        setRgb(cr, hex(0xfff8d0), 1 - 0.5 * t);
        cairo_fill(cr);
    }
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
