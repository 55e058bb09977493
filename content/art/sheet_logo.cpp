// The maker's logo shown by the first scene ("source/logo.png") and the small sheet
// "source/logo.plist" with its texture "source/logo_action.png" (sparkles around the logo);
// both are released when the logo scene ends.
#include "Animals.h"
#include "Scenery.h"
#include "Specials.h"

#include <cmath>
#include <cstdio>

namespace art {

namespace {
void logo(cairo_t* cr, double w, double h) {
    // an ark carrying a cluster of bubbles, with the team's name under it
    double cx = w / 2;
    for (int i = 0; i < 5; ++i) {
        double bx = cx - 120 + i * 60, by = 150 + (i % 2) * 30;
        pathCircle(cr, bx, by, 40);
        softFillRadial(cr, animalColour(i), bx, by, 40, 4);
        drawBubbleShell(cr, bx, by, 42);
    }
    auto hull = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 230, 210);
        cairo_curve_to(cr, cx - 180, 330, cx + 180, 330, cx + 230, 210);
        cairo_close_path(cr);
    };
    hull();
    softFill(cr, hex(0xb8743a), 210, 320, 0);
    cairo_save(cr);
    hull();
    cairo_clip(cr);
    for (int x = -200; x <= 200; x += 50) {
        cairo_move_to(cr, cx + x, 210);
        cairo_line_to(cr, cx + x * 0.85, 330);
    }
    setRgb(cr, darken(hex(0xb8743a), 0.35), 0.6);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_restore(cr);
    hull();
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    drawText(cr, "Bubble Ark Team", FontKind::Title, 64, cx, 400, hex(0x3a5fa8), 0, w - 60);
    drawText(cr, "made with bubbles", FontKind::Body, 34, cx, 455, hex(0x8a90a8), 0, w - 60);
}

void sparkle(cairo_t* cr, double w, double h, int n) {
    double s = 0.4 + 0.6 * std::sin(n / 5.0 * M_PI);
    pathStar(cr, w / 2, h / 2, w / 2 * s, w / 10, 4, -90);
    flatFill(cr, hex(0xfff27a), 1, 0);
}
}  // namespace

void registerJobs(Jobs& jobs) {
    jobs.previewName = "logo_files";
    Sheet& s = jobs.sheet("source/logo", "source/logo_action.png");
    for (int n = 1; n <= 4; ++n) {
        char name[48];
        std::snprintf(name, sizeof name, "logo_action_%04d.png", n);
        s.add(name, 48, 48, [n](cairo_t* cr, double w, double h) { sparkle(cr, w, h, n); });
    }
    jobs.image("source/logo.png", 800, 500, logo);
}

}  // namespace art
