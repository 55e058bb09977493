// Sheet "effect/Game_Animate": the clean effect played where a matched bubble bursts
// (frames 0 to 8; frame 0 is the still shown while it waits for its delay).
#include "ArtKit.h"
#include "Specials.h"

#include <cmath>
#include <cstdio>

namespace art {

namespace {
void cleanEffect(cairo_t* cr, double w, double h, int n) {
    double cx = w / 2, cy = h / 2;
    double t = n / 8.0;
    // a popping ring that starts at the bubble's own size (radius 27 of the 90 px frame) and
    // widens and thins; it and the sparkles stay inside the frame, which is rotated at random
    double rr = w * (0.3 + 0.18 * t);
    pathCircle(cr, cx, cy, rr);
    setRgb(cr, {1, 1, 1}, 0.9 * (1 - t));
    cairo_set_line_width(cr, 6 * (1 - t) + 1);
    cairo_stroke(cr);
    if (n == 0) {
        // the emptied shell flashing white while it waits for its turn to pop
        drawBubbleShell(cr, cx, cy, 27);
        gloss(cr, cx, cy, 22, 22, 0.75);
        return;
    }
    // droplets and sparkles flying outwards
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4 + 0.3;
        double d = w * (0.2 + 0.24 * t);
        double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        double s = (i % 2 ? 5.5 : 4) * (1 - 0.6 * t);
        Rgb c = i % 2 ? hex(0xfff27a) : hex(0x9ae0ff);
        pathStar(cr, x, y, s * 1.5, s * 0.5, 4, i * 20);
        setRgb(cr, c, 1 - t * 0.7);
        cairo_fill(cr);
    }
}
}  // namespace

void registerJobs(Jobs& jobs) {
    Sheet& s = jobs.sheet("effect/Game_Animate");
    for (int n = 0; n <= 8; ++n) {
        char name[48];
        std::snprintf(name, sizeof name, "clean_effect_%04d.png", n);
        s.add(name, 90, 90, [n](cairo_t* cr, double w, double h) { cleanEffect(cr, w, h, n); });
    }
}

}  // namespace art
