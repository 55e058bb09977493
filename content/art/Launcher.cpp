// The launcher: a flower-pot sprout whose big leaf cradles the ready bubble.
#include "Launcher.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Frame pixels map to the play screen as (x + 190, 240 - y). The ready bubble rests at (80, 60)
// and squats to (95, 85); the next bubble sits at (130, 120); the shadow lies at (80, 145); the
// shot counter's plate ends at x 40. The pot stands between the plate and the next bubble.
const double kPotX = 72, kPotBottom = 150;

// Where the cradle leaf sits for a given lift: the stem has to end under it in every frame.
struct LeafPose {
    double x, y, angle;
};

LeafPose leafPose(double lift, double sway) {
    // pulling back follows the ready bubble, which moves by (15, -25) while the sprout squats
    double pull = lift < 0 ? -lift : 0;
    return {80 + 15 * pull, 62 + 25 * pull - std::max(0.0, lift) * 14,
            -std::max(0.0, lift) * 0.25 + pull * 0.2 + sway * 0.04};
}

void sideLeaf(cairo_t* cr, double potRight, double potMid, double sway) {
    // a small cup on a short stalk from the pot's side; the next bubble rests in it
    double cx = 130, cy = 124;
    cairo_new_path(cr);
    cairo_move_to(cr, potRight - 4, potMid);
    cairo_curve_to(cr, potRight + 6, potMid + 4, cx - 26, cy + 20, cx - 20, cy + 22);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setRgb(cr, hex(0x5ab84a));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, sway * 0.05);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 31, 0.08 * M_PI, 0.92 * M_PI);
    cairo_arc_negative(cr, 0, -5, 25, 0.9 * M_PI, 0.1 * M_PI);
    cairo_close_path(cr);
    softFill(cr, hex(0x7ad05a), 14, 31, 2.5);
    cairo_restore(cr);
}

void potFace(cairo_t* cr, double cx, double ey, double pw, double squash) {
    double k = pw / 62;
    double blink = squash > 0.4 ? 0.35 : 1.0;
    for (int s = -1; s <= 1; s += 2) {
        pathEllipse(cr, cx + s * 11 * k, ey, 3.6, 5 * blink);
        setRgb(cr, kInk);
        cairo_fill(cr);
        if (blink > 0.5) {
            pathCircle(cr, cx + s * 11 * k - 1.1, ey - 2, 1.3);
            setRgb(cr, {1, 1, 1});
            cairo_fill(cr);
        }
        pathEllipse(cr, cx + s * 20 * k, ey + 6, 4.2, 2.6);
        setRgb(cr, hex(0xff6f6f), 0.6);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    if (squash < -0.3) {
        pathEllipse(cr, cx, ey + 8, 4, 3.4);
        flatFill(cr, hex(0x9c2a3c), 1, 2);
    } else {
        cairo_arc(cr, cx, ey + 4, 5, 0.15 * M_PI, 0.85 * M_PI);
        setRgb(cr, kInk);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
}

}  // namespace

// squash > 0 presses the pot down (get ready), < 0 stretches it (fire); lift is the cradle
// leaf's pose in the same frame (see drawLeaf), so the stem meets it.
void drawSprout(cairo_t* cr, double w, double h, double squash, double sway, double lift) {
    double cx = kPotX;
    double pw = 60 * (1 + squash * 0.08), ph = 38 * (1 - squash * 0.14);
    double bottom = kPotBottom, py = bottom - ph;
    // stem from the soil up to the underside of the cradle leaf (the idle frames share one
    // still leaf, so the sway must not move the stem's tip)
    LeafPose leaf = leafPose(lift, 0);
    double tx = leaf.x - std::sin(leaf.angle) * 28, ty = leaf.y + std::cos(leaf.angle) * 28;
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 2, py + 2);
    cairo_curve_to(cr, cx + 3, py - 10, tx + 2, ty + 10, tx, ty);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setRgb(cr, hex(0x5ab84a));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // the pot with a face
    cairo_new_path(cr);
    cairo_move_to(cr, cx - pw / 2, py);
    cairo_line_to(cr, cx + pw / 2, py);
    cairo_curve_to(cr, cx + pw * 0.46, bottom - 6, cx + pw * 0.4, bottom, cx + pw * 0.34, bottom);
    cairo_line_to(cr, cx - pw * 0.34, bottom);
    cairo_curve_to(cr, cx - pw * 0.4, bottom, cx - pw * 0.46, bottom - 6, cx - pw / 2, py);
    cairo_close_path(cr);
    softFill(cr, hex(0xe8843f), py, bottom, 3);
    pathRoundRect(cr, cx - pw / 2 - 4, py - 7, pw + 8, 14, 7);
    softFill(cr, hex(0xf59a52), py - 7, py + 7, 3);
    potFace(cr, cx, py + 7 + (ph - 7) * 0.38, pw, squash);
    sideLeaf(cr, cx + pw * 0.44, py + ph * 0.55, sway);
}

// The cradle leaf cupping the ready bubble's lower half (drawn in front of it); lift < 0
// pulls it back, lift > 0 flicks it up as the shot leaves.
void drawLeaf(cairo_t* cr, double w, double h, double lift, double sway) {
    LeafPose leaf = leafPose(lift, sway);
    cairo_save(cr);
    cairo_translate(cr, leaf.x, leaf.y);
    cairo_rotate(cr, leaf.angle);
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
