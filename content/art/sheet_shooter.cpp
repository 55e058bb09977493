// Sheet "effect/Effect_Shooter": the launcher — a flower-pot sprout whose big leaf cradles the
// ready bubble — with its idle, get-ready and fire frames, and the shot's flight tail.
// Frame centre is the launcher point (290, 140); the ready bubble rests 20 px left and 40 px up.
#include "Animals.h"
#include "Scenery.h"
#include "Specials.h"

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

// Frame pixels: the frame centre (100, 100) is the launcher point (290, 140); the ready bubble
// rests at (80, 60) and the next bubble at (130, 120); the meadow's top is near y 150.
// squash > 0 presses the sprout down (get ready), < 0 stretches it (fire).
void sprout(cairo_t* cr, double w, double h, double squash, double sway) {
    double cx = 104;
    double potTop = 112 + squash * 8;
    // stem curving up to the cradle leaf under the ready bubble
    double lx = 110 + sway * 2 + std::max(0.0, squash) * 25, ly = 84 + squash * 42;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, potTop + 4);
    cairo_curve_to(cr, cx + 2, potTop - 8, lx + 8, ly + 10, lx, ly);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setRgb(cr, hex(0x5ab84a));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // a little side leaf that holds the next bubble
    cairo_save(cr);
    cairo_translate(cr, cx + 10, potTop - 2);
    cairo_rotate(cr, 0.35 + sway * 0.08);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 10, 14, 30, 16, 44, 6);
    cairo_curve_to(cr, 30, -6, 10, -6, 0, 0);
    cairo_close_path(cr);
    softFill(cr, hex(0x7ad05a), -6, 16, 2.5);
    cairo_restore(cr);
    // the pot with a face
    double pw = 92 * (1 + squash * 0.08), ph = 44 * (1 - squash * 0.14);
    double bottom = 152, py = bottom - ph;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - pw / 2, py);
    cairo_line_to(cr, cx + pw / 2, py);
    cairo_curve_to(cr, cx + pw * 0.46, bottom - 6, cx + pw * 0.4, bottom, cx + pw * 0.34, bottom);
    cairo_line_to(cr, cx - pw * 0.34, bottom);
    cairo_curve_to(cr, cx - pw * 0.4, bottom, cx - pw * 0.46, bottom - 6, cx - pw / 2, py);
    cairo_close_path(cr);
    softFill(cr, hex(0xe8843f), py, bottom, 3);
    pathRoundRect(cr, cx - pw / 2 - 6, py - 9, pw + 12, 17, 8);
    softFill(cr, hex(0xf59a52), py - 9, py + 8, 3);
    double ey = py + ph * 0.5;
    double blink = squash > 0.4 ? 0.35 : 1.0;
    for (int s = -1; s <= 1; s += 2) {
        pathEllipse(cr, cx + s * 16, ey, 4.5, 6 * blink);
        setRgb(cr, kInk);
        cairo_fill(cr);
        if (blink > 0.5) {
            pathCircle(cr, cx + s * 16 - 1.3, ey - 2.3, 1.5);
            setRgb(cr, {1, 1, 1});
            cairo_fill(cr);
        }
        pathEllipse(cr, cx + s * 28, ey + 7, 5.5, 3.2);
        setRgb(cr, hex(0xff6f6f), 0.6);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    if (squash < -0.3) {
        pathEllipse(cr, cx, ey + 9, 5, 4);
        flatFill(cr, hex(0x9c2a3c), 1, 2);
    } else {
        cairo_arc(cr, cx, ey + 5, 6, 0.15 * M_PI, 0.85 * M_PI);
        setRgb(cr, kInk);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

// The cradle leaf cupping the ready bubble's lower half (drawn in front of it); lift < 0
// pulls it back, lift > 0 flicks it up as the shot leaves.
void leaf(cairo_t* cr, double w, double h, double lift, double sway) {
    cairo_save(cr);
    // pulling back follows the ready bubble, which moves by (15, -25) while the sprout squats
    double pull = lift < 0 ? -lift : 0;
    cairo_translate(cr, 80 + 15 * pull, 62 + 25 * pull - std::max(0.0, lift) * 14);
    cairo_rotate(cr, -std::max(0.0, lift) * 0.25 + pull * 0.2 + sway * 0.04);
    // a crescent under the bubble, widest at the bottom, tips curling up at both sides
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 34, 0.05 * M_PI, 0.95 * M_PI);
    cairo_arc_negative(cr, 0, -6, 27, 0.92 * M_PI, 0.08 * M_PI);
    cairo_close_path(cr);
    softFill(cr, hex(0x6cc84a), 10, 34, 3);
    cairo_new_path(cr);
    cairo_arc(cr, 0, -3, 30, 0.12 * M_PI, 0.88 * M_PI);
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
    // Review picture: the bottom of the play screen at 1:1 (design y 0..300), idle and ready.
    jobs.preview("launcher_in_scene.png", 1080, 300, [](cairo_t* cr, double w, double h) {
        for (int pose = 0; pose < 2; ++pose) {
            cairo_save(cr);
            cairo_translate(cr, pose * 540, 0);
            auto at = [&](double x, double y) { return std::make_pair(x, 300 - y); };
            cairo_save(cr);
            cairo_translate(cr, 0, -660);
            drawStoryBackground(cr, 1, 540, 960);
            cairo_restore(cr);
            auto g = at(270, 63);
            drawGrassStrip(cr, 0, g.second - 63, 540, 126, hex(0x6cc04a));
            auto sh = at(270, 95);
            pathEllipse(cr, sh.first, sh.second, 70, 14);
            setRgb(cr, {0.1, 0.2, 0.05}, 0.3);
            cairo_fill(cr);
            auto sp = at(290, 140);
            cairo_save(cr);
            cairo_translate(cr, sp.first - 100, sp.second - 100);
            sprout(cr, 200, 200, pose ? 0.6 : 0, 0);
            cairo_restore(cr);
            auto rb = at(pose ? 285 : 270, pose ? 155 : 180);
            drawAnimal(cr, 2, rb.first, rb.second, 54);
            auto nb = at(320, pose ? 110 : 120);
            drawAnimal(cr, 4, nb.first, nb.second, 54);
            cairo_save(cr);
            cairo_translate(cr, sp.first - 100, sp.second - 100);
            leaf(cr, 200, 200, pose ? -1 : 0, 0);
            cairo_restore(cr);
            cairo_restore(cr);
        }
    });
}

}  // namespace art
