// Sheet "effect/Effect_Shooter": the launcher — a flower-pot sprout whose big leaf cradles the
// ready bubble — with its idle, get-ready and fire frames, and the shot's flight tail.
// Frame centre is the launcher point (290, 140); the ready bubble rests 20 px left and 40 px up.
#include "Animals.h"
#include "Launcher.h"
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

void tail(cairo_t* cr, double w, double h, double length, double flicker) {
    // a comet trail fading downwards from the bubble: the frame's top lies 25 px below the
    // bubble's centre, where the bubble is only about 20 px wide, so the trail starts that
    // narrow (a wider top would show as a flat cut beside the bubble) and swells just below
    double cx = w / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 10, 0);
    cairo_curve_to(cr, cx - 15 + flicker * 2, h * length * 0.25, cx - 4, h * length * 0.75, cx, h * length);
    cairo_curve_to(cr, cx + 4, h * length * 0.75, cx + 15 - flicker * 2, h * length * 0.25, cx + 10, 0);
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
        s.add(num("shooter_leisure_", n), kW, kH, [ph](cairo_t* cr, double w, double h) { drawSprout(cr, w, h, 0.08 * std::sin(ph), std::sin(ph)); });
    }
    for (int n = 1; n <= 5; ++n) {
        double t = n / 5.0, lift = n == 1 ? 0 : -(n - 1) / 4.0;
        s.add(num("shooter_ready_", n), kW, kH, [t, lift](cairo_t* cr, double w, double h) { drawSprout(cr, w, h, 0.6 * t, 0, lift); });
        s.add(num("shooter_leaf_ready_", n), kW, kH, [lift](cairo_t* cr, double w, double h) { drawLeaf(cr, w, h, lift, 0); });
    }
    for (int n = 1; n <= 9; ++n) {
        static const double sq[9] = {-0.8, -1.0, -0.6, -0.2, 0.2, 0.1, -0.05, 0.02, 0};
        static const double lift[9] = {0.4, 1.0, 0.9, 0.6, 0.3, 0.1, -0.05, 0.02, 0};
        double a = sq[n - 1], l = lift[n - 1];
        s.add(num("shooter_go_", n), kW, kH, [a, l](cairo_t* cr, double w, double h) { drawSprout(cr, w, h, a, 0, l); });
        s.add(num("shooter_leaf_go_", n), kW, kH, [l](cairo_t* cr, double w, double h) { drawLeaf(cr, w, h, l, 0); });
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
            drawSprout(cr, 200, 200, pose ? 0.6 : 0, 0, pose ? -1 : 0);
            cairo_restore(cr);
            auto rb = at(pose ? 285 : 270, pose ? 155 : 180);
            drawAnimal(cr, 2, rb.first, rb.second, 54);
            auto nb = at(320, pose ? 110 : 120);
            drawAnimal(cr, 4, nb.first, nb.second, 54);
            cairo_save(cr);
            cairo_translate(cr, sp.first - 100, sp.second - 100);
            drawLeaf(cr, 200, 200, pose ? -1 : 0, 0);
            cairo_restore(cr);
            cairo_restore(cr);
        }
    });
}

}  // namespace art
