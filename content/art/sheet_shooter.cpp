// Sheet "effect/Effect_Shooter": the launcher — a flower-pot sprout whose big leaf cradles the
// ready bubble — with its idle, get-ready and fire frames, and the shot's flight tail.
// Frame centre is the launcher point (290, 140); the ready bubble rests 20 px left and 40 px up.
#include "ArtKit.h"

#include <cmath>
#include <cstdio>

namespace art {

namespace {

const int kW = 200, kH = 200;

std::string num(const char* prefix, int n) {
    char b[80];
    std::snprintf(b, sizeof b, "%s%04d.png", prefix, n);
    return b;
}

// squash > 0 presses the sprout down (get ready), < 0 stretches it (fire)
void sprout(cairo_t* cr, double w, double h, double squash, double sway) {
    double cx = w / 2;
    double top = 128 + squash * 14;
    // stem and two small leaves reaching up to the cradle
    cairo_new_path(cr);
    cairo_move_to(cr, cx, top + 6);
    cairo_curve_to(cr, cx + 4 + sway * 4, top - 14, cx - 8 + sway * 6, top - 22, cx - 18 + sway * 8, 102 + squash * 14);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setRgb(cr, hex(0x5ab84a));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + s * 6, top - 4);
        cairo_rotate(cr, s * (0.9 + sway * 0.2));
        pathEllipse(cr, s * 12, 0, 14, 6);
        softFill(cr, hex(0x6cc84a), -6, 6, 2.5);
        cairo_restore(cr);
    }
    // the pot with a face
    double pw = 104 * (1 + squash * 0.08), ph = 62 * (1 - squash * 0.12);
    double py = 196 - ph;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - pw / 2, py);
    cairo_line_to(cr, cx + pw / 2, py);
    cairo_line_to(cr, cx + pw * 0.38, 196);
    cairo_line_to(cr, cx - pw * 0.38, 196);
    cairo_close_path(cr);
    softFill(cr, hex(0xe07a3a), py, 196, 3);
    pathRoundRect(cr, cx - pw / 2 - 6, py - 8, pw + 12, 18, 8);
    softFill(cr, hex(0xf0904a), py - 8, py + 10, 3);
    double ey = py + ph * 0.45;
    for (int s = -1; s <= 1; s += 2) {
        pathEllipse(cr, cx + s * 18, ey, 5, 6.5 * (1 - std::max(0.0, squash) * 0.6));
        setRgb(cr, kInk);
        cairo_fill(cr);
        pathCircle(cr, cx + s * 18 - 1.5, ey - 2.5, 1.6);
        setRgb(cr, {1, 1, 1});
        cairo_fill(cr);
        pathEllipse(cr, cx + s * 30, ey + 9, 6, 3.5);
        setRgb(cr, hex(0xff6f6f), 0.6);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, ey + 6, 7, 0.15 * M_PI, 0.85 * M_PI);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// The cradle leaf under the ready bubble (drawn in front of it); lift < 0 pulls it back.
void leaf(cairo_t* cr, double w, double h, double lift, double sway) {
    double bx = 80, by = 60 + 6;  // bubble centre in frame pixels, leaf holds its lower half
    cairo_save(cr);
    cairo_translate(cr, bx + 6, by + 26 - lift * 22);
    cairo_rotate(cr, -0.25 - lift * 0.35 + sway * 0.05);
    cairo_new_path(cr);
    cairo_move_to(cr, -46, -8);
    cairo_curve_to(cr, -30, 18, 30, 22, 54, -14);
    cairo_curve_to(cr, 30, 2, -20, 4, -46, -8);
    cairo_close_path(cr);
    softFill(cr, hex(0x6cc84a), -14, 20, 3);
    cairo_move_to(cr, -40, -6);
    cairo_curve_to(cr, -10, 8, 20, 8, 48, -12);
    setRgb(cr, hex(0x3f8a2a), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void tail(cairo_t* cr, double w, double h, double length, double flicker) {
    // a comet trail fading downwards from the bubble (which sits above the frame's top)
    double cx = w / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 16, 0);
    cairo_curve_to(cr, cx - 12 + flicker * 3, h * length * 0.5, cx - 2, h * length * 0.8, cx, h * length);
    cairo_curve_to(cr, cx + 2, h * length * 0.8, cx + 12 - flicker * 3, h * length * 0.5, cx + 16, 0);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h * length);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 0.8, 0.3, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.5, 0.2, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Rng rng((uint32_t)(flicker * 1000 + length * 100));
    for (int i = 0; i < 6; ++i) {
        double y = rng.range(0.1, 0.9) * h * length;
        pathStar(cr, cx + rng.range(-10, 10), y, 3.5, 1.5, 4, 0);
        setRgb(cr, {1, 1, 0.9}, 0.9 * (1 - y / h));
        cairo_fill(cr);
    }
}

}  // namespace

void registerJobs(Jobs& jobs) {
    Sheet& s = jobs.sheet("effect/Effect_Shooter");
    for (int n = 1; n <= 9; ++n) {
        double ph = (n - 1) / 9.0 * 2 * M_PI;
        s.add(num("shooter_leisure_", n), kW, kH, [ph](cairo_t* cr, double w, double h) { sprout(cr, w, h, 0.08 * std::sin(ph), std::sin(ph)); });
    }
    for (int n = 1; n <= 5; ++n) {
        double t = n / 5.0;
        s.add(num("shooter_ready_", n), kW, kH, [t](cairo_t* cr, double w, double h) { sprout(cr, w, h, 0.6 * t, 0); });
        s.add(num("shooter_leaf_ready_", n), kW, kH, [n](cairo_t* cr, double w, double h) { leaf(cr, w, h, n == 1 ? 0 : -(n - 1) / 4.0, 0); });
    }
    for (int n = 1; n <= 9; ++n) {
        static const double sq[9] = {-0.8, -1.0, -0.6, -0.2, 0.2, 0.1, -0.05, 0.02, 0};
        static const double lift[9] = {0.4, 1.0, 0.9, 0.6, 0.3, 0.1, -0.05, 0.02, 0};
        double a = sq[n - 1], l = lift[n - 1];
        s.add(num("shooter_go_", n), kW, kH, [a](cairo_t* cr, double w, double h) { sprout(cr, w, h, a, 0); });
        s.add(num("shooter_leaf_go_", n), kW, kH, [l](cairo_t* cr, double w, double h) { leaf(cr, w, h, l, 0); });
    }
    for (int n = 1; n <= 8; ++n) {
        double len = 0.25 + 0.75 * n / 8.0;
        s.add(num("effect_tail_ready_", n), 40, 150, [len, n](cairo_t* cr, double w, double h) { tail(cr, w, h, len, (n % 2) ? 1 : -1); });
        double fl = std::sin(n * 1.7);
        s.add(num("effect_tail_go_", n), 40, 150, [fl, n](cairo_t* cr, double w, double h) { tail(cr, w, h, 0.92 + 0.08 * std::sin(n * 2.1), fl); });
    }
}

}  // namespace art
