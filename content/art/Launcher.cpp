// The launcher: a flower-pot sprout whose big leaf cradles the ready bubble.
#include "Launcher.h"

#include <algorithm>
#include <cmath>

namespace art {

// Frame pixels: the frame centre (100, 100) is the launcher point (290, 140); the ready bubble
// rests at (80, 60) and the next bubble at (130, 120); the meadow's top is near y 150.
// squash > 0 presses the sprout down (get ready), < 0 stretches it (fire).
void drawSprout(cairo_t* cr, double w, double h, double squash, double sway) {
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
void drawLeaf(cairo_t* cr, double w, double h, double lift, double sway) {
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

}  // namespace art
