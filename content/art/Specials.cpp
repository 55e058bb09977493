// Special cells. They sit on the board among the animal bubbles, so each keeps the bubble's
// round footprint and a shape of its own: skull-free poison drops, a round bomb with a fuse,
// crystal ice, spikes, a spiral and a web.
#include "Specials.h"

#include <cmath>

namespace art {

// Builds the bubble in layers painted over one another: tinted body, rim line, crescent, glint,
// then the lower sheen, so their order decides what covers what. Only the rotated crescent is
// wrapped in save/restore; the last source colour, line width and round cap stay set on cr after
// the return.
void drawBubbleShell(cairo_t* cr, double cx, double cy, double r) {
    // translucent body: clear in the middle, tinted towards the rim
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.25, cy - r * 0.3, r * 0.1, cx, cy, r);
    // The inner circle is shifted up and left, which places the clearest spot there. Its far edge
    // is about 0.49r from the centre, still inside the outer circle, so the gradient covers the
    // whole disc. Opacity climbs from 0.06 to 0.8 at the rim.
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.06);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 0.75, 0.9, 1, 0.12);
    cairo_pattern_add_color_stop_rgba(p, 0.93, 0.6, 0.85, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0.97, 1, 0.8);
    pathCircle(cr, cx, cy, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The line is 1.3 wide, so its outer edge falls at r - 0.15 and the rim does not spill past
    // the radius.
    pathCircle(cr, cx, cy, r - 0.8);
    setRgb(cr, hex(0x2d4a7a), 0.55);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    // the crescent highlight, top left, and a small glint
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.75);
    cairo_new_path(cr);
    // The crescent is built symmetrically about straight up, and the -0.75 rad rotation carries it
    // to the top left. The return arc has a smaller radius and a centre 0.14r lower, which leaves
    // the shape 0.22r thick in the middle.
    cairo_arc(cr, 0, 0, r * 0.78, -M_PI * 0.78, -M_PI * 0.22);
    cairo_arc_negative(cr, 0, r * 0.14, r * 0.7, -M_PI * 0.27, -M_PI * 0.73);
    cairo_close_path(cr);
    setRgb(cr, {1, 1, 1}, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
    pathCircle(cr, cx + r * 0.5, cy + r * 0.45, r * 0.08);
    setRgb(cr, {1, 1, 1}, 0.7);
    cairo_fill(cr);
    // faint rainbow sheen at the lower rim
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.86, M_PI * 0.15, M_PI * 0.6);
    setRgb(cr, hex(0xffa0e0), 0.35);
    cairo_set_line_width(cr, r * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void drawPoisonBall(cairo_t* cr, double cx, double cy, double r) {
    // The outline scales with the ball but never gets thinner than 1.8: r = 20 would give 1.4 and
    // is raised to 1.8, while r = 40 gives 2.8.
    double ow = std::max(1.8, r * 0.07);
    pathCircle(cr, cx, cy, r * 0.92);
    softFillRadial(cr, hex(0x7a3db8), cx, cy, r * 0.92, ow);
    // bubbling green ooze on top
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.78, cy - r * 0.2);
    for (int i = 0; i <= 6; ++i) {
        double x = cx - r * 0.78 + i * r * 0.26;
        double y = cy - r * 0.2 + ((i % 2) ? r * 0.22 : -r * 0.05);
        cairo_line_to(cr, x, y);
    }
    cairo_arc(cr, cx, cy, r * 0.86, -0.24, -M_PI + 0.24);
    cairo_close_path(cr);
    softFill(cr, hex(0x8be04a), cy - r, cy, 0);
    for (int i = 0; i < 3; ++i) {
        // The bubbles sit at -0.38r, 0 and +0.38r across, with the middle one lower (0.37r against
        // 0.25r), and grow from 0.12r to 0.2r.
        double bx = cx + (i - 1) * r * 0.38, by = cy + r * (0.25 + 0.12 * (i % 2));
        pathCircle(cr, bx, by, r * (0.12 + 0.04 * i));
        setRgb(cr, hex(0xc89cf0), 0.8);
        cairo_fill(cr);
    }
    // an X mark: the ball never matches any colour
    setRgb(cr, {1, 1, 1}, 0.9);
    cairo_set_line_width(cr, r * 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    double d = r * 0.17;
    cairo_move_to(cr, cx - d, cy + r * 0.3 - d);
    cairo_line_to(cr, cx + d, cy + r * 0.3 + d);
    cairo_move_to(cr, cx + d, cy + r * 0.3 - d);
    cairo_line_to(cr, cx - d, cy + r * 0.3 + d);
    // Both diagonals go into one path and one stroke, so the 0.9 opacity is not applied twice
    // where they cross.
    cairo_stroke(cr);
    // The rim is stroked again after the inner details so that the dark outline lies on top of
    // them.
    pathCircle(cr, cx, cy, r * 0.92);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, ow);
    cairo_stroke(cr);
    gloss(cr, cx - r * 0.35, cy - r * 0.5, r * 0.3, r * 0.15, 0.6);
}

void drawTimeBomb(cairo_t* cr, double cx, double cy, double r, int frame) {
    double ow = std::max(1.8, r * 0.07);
    // With the centre lowered by 0.16r, the body runs from cy - 0.62r to cy + 0.94r, which leaves
    // room above for the cap and fuse.
    double br = r * 0.78;
    // body low and the fuse short and bent sideways, so its spark stays inside the bubble's cell
    double by = cy + r * 0.16;
    // fuse cap and fuse
    pathRoundRect(cr, cx - r * 0.22, by - br - r * 0.12, r * 0.44, r * 0.24, r * 0.06);
    softFill(cr, hex(0x8a8fa0), by - br - r * 0.12, by - br + r * 0.12, ow);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, by - br - r * 0.1);
    // The curve ends at cx + 0.5r, by - br - 0.2r, the same point the spark is centred on further
    // down; move both together or the spark leaves the fuse.
    cairo_curve_to(cr, cx + r * 0.1, by - br - r * 0.32, cx + r * 0.3, by - br - r * 0.12, cx + r * 0.5, by - br - r * 0.2);
    setRgb(cr, hex(0x6b4a2b));
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke(cr);
    pathCircle(cr, cx, by, br);
    softFillRadial(cr, hex(0x3a3f55), cx, by, br, ow);
    gloss(cr, cx - br * 0.35, by - br * 0.45, br * 0.35, br * 0.18, 0.6);
    // red band with a clock tick: it counts down
    cairo_new_path(cr);
    cairo_arc(cr, cx, by, br * 0.55, 0, 2 * M_PI);
    setRgb(cr, hex(0xf04a3a));
    cairo_set_line_width(cr, br * 0.16);
    cairo_stroke(cr);
    // Each frame turns the hand by 60 degrees clockwise: frame 1 points straight up, frame 4
    // straight down, and a frame 7 would match frame 1.
    double a = -M_PI / 2 + (frame - 1) * (2 * M_PI / 6);
    cairo_move_to(cr, cx, by);
    cairo_line_to(cr, cx + std::cos(a) * br * 0.38, by + std::sin(a) * br * 0.38);
    setRgb(cr, {1, 1, 1});
    cairo_set_line_width(cr, br * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // flickering spark at the fuse tip
    double sx = cx + r * 0.5, sy = by - br - r * 0.2;
    // The spark size cycles every three frames: 0.135r, 0.155r, 0.17r for frames 1, 2, 3, then the
    // same again for 4 to 6.
    double s = r * (0.12 + 0.05 * ((frame % 3) == 0 ? 1 : (frame % 3) == 1 ? 0.3 : 0.7));
    pathStar(cr, sx, sy, s * 1.3, s * 0.55, 6, frame * 17.0);
    flatFill(cr, hex(0xffd23a), 1, 0);
    pathCircle(cr, sx, sy, s * 0.55);
    setRgb(cr, {1, 1, 0.9});
    cairo_fill(cr);
}

namespace {
// Shared crystal body for the cracked and frozen cells. The alpha argument scales only the fill,
// with the middle stop at 80 % of it; the outline keeps its own 0.9 opacity, so even a faint body
// has a clear edge.
void iceBody(cairo_t* cr, double cx, double cy, double r, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.88, 0.98, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.62, 0.86, 1, alpha * 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.45, 0.72, 0.95, alpha);
    // faceted outline: a 10-sided crystal
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        double a = i * M_PI / 5 + 0.2;
        // Odd corners are pulled in to 0.95r, which makes the facets slightly uneven while the
        // crystal stays within r.
        double rr = r * ((i % 2) ? 0.95 : 1.0);
        if (i == 0) cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_set_source(cr, p);
    // The path is kept so that the stroke below can reuse it; the pattern is no longer needed once
    // the fill is done.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setRgb(cr, hex(0x2a5d8f), 0.9);
    cairo_set_line_width(cr, std::max(1.4, r * 0.05));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}
}  // namespace

void drawCrackedIce(cairo_t* cr, double cx, double cy, double r) {
    // The low alpha lets whatever was already drawn in the cell show through: 0.4 at the corners
    // and 0.32 in the middle.
    iceBody(cr, cx, cy, r, 0.4);
    // cracks radiating from a point right of centre
    setRgb(cr, {1, 1, 1}, 0.95);
    cairo_set_line_width(cr, std::max(1.2, r * 0.05));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    double ox = cx + r * 0.15, oy = cy - r * 0.1;
    // Each row holds the crack's outer end first and its bend second, as fractions of r from the
    // cell centre, not from the crack origin. The first crack runs from (0.15, -0.1) through
    // (-0.4, -0.2) to (-0.8, -0.5). The ends lie 0.85r to 0.94r out, so keep new ones below 1.
    const double rays[][4] = {{-0.8, -0.5, -0.4, -0.2}, {0.5, -0.8, 0.2, -0.45}, {0.8, 0.3, 0.45, 0.1},
                              {-0.3, 0.85, -0.1, 0.45}, {-0.85, 0.2, -0.45, 0.05}};
    for (const auto& ray : rays) {
        cairo_move_to(cr, ox, oy);
        cairo_line_to(cr, cx + ray[2] * r, cy + ray[3] * r);
        cairo_line_to(cr, cx + ray[0] * r, cy + ray[1] * r);
        cairo_stroke(cr);
    }
    gloss(cr, cx - r * 0.4, cy - r * 0.45, r * 0.3, r * 0.16, 0.8);
}

// One phase value drives both the snowflake's rotation and the glint. Phases 0 and 1 give the same
// picture, so the animation can loop without a jump.
void drawFrozenBall(cairo_t* cr, double cx, double cy, double r, double phase) {
    iceBody(cr, cx, cy, r, 0.95);
    // snowflake in the middle
    setRgb(cr, {1, 1, 1}, 0.95);
    cairo_set_line_width(cr, std::max(1.5, r * 0.08));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 6; ++i) {
        // A full phase turns the flake by 60 degrees, exactly the spacing of its six arms, so it
        // ends looking as it began.
        double a = i * M_PI / 3 + phase * M_PI / 3;
        double ex = cx + std::cos(a) * r * 0.58, ey = cy + std::sin(a) * r * 0.58;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, ex, ey);
        for (int s = -1; s <= 1; s += 2) {
            double mx = cx + std::cos(a) * r * 0.36, my = cy + std::sin(a) * r * 0.36;
            cairo_move_to(cr, mx, my);
            cairo_line_to(cr, mx + std::cos(a + s * 0.8) * r * 0.18, my + std::sin(a + s * 0.8) * r * 0.18);
        }
    }
    cairo_stroke(cr);
    // a glint sweeping across the surface
    cairo_save(cr);
    pathCircle(cr, cx, cy, r * 0.95);
    // The clip confines the paint call below to the ball; without the surrounding save/restore it
    // would also cut off later drawing.
    cairo_clip(cr);
    // The band is 0.6r wide. At phase 0 it spans cx - 1.7r to cx - 1.1r and at phase 1 cx + 1.1r
    // to cx + 1.7r, both outside the 0.95r clip, so the glint enters and leaves unseen; at 0.5 it
    // crosses the centre.
    double gx = cx - r * 1.4 + phase * r * 2.8;
    cairo_pattern_t* p = cairo_pattern_create_linear(gx - r * 0.3, 0, gx + r * 0.3, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    gloss(cr, cx - r * 0.4, cy - r * 0.48, r * 0.3, r * 0.15, 0.8);
}

// Paints the long needles, then the short ones over them, and the ball last, so that it hides the
// needle bases.
void drawNeedleBall(cairo_t* cr, double cx, double cy, double r, double spike) {
    // a cold steel ball bristling with long thin needles, two rings of them at different
    // lengths: nothing of the warm round sun with its short rays
    double ow = std::max(1.4, r * 0.05);
    double br = r * 0.5;
    const Rgb steel = hex(0x4f5f86), needle = hex(0xe8eef8);
    for (int ring = 0; ring < 2; ++ring) {
        const int n = 10;
        // The spike factor interpolates the tip distance from the ball's surface outwards: 0 gives
        // 0.5r for both rings, 0.5 gives 0.74r and 0.64r, and 1 gives 0.98r and 0.78r. Values
        // above 1 push the long tips past r.
        const double len = ring == 0 ? br + (r * 0.98 - br) * spike : br + (r * 0.78 - br) * spike;
        const double half = ring == 0 ? 0.11 : 0.13;  // half the needle's base angle
        for (int i = 0; i < n; ++i) {
            // The second ring is offset by half a step, 18 degrees, so its needles fall between
            // those of the first, which starts straight up.
            const double a = (i + (ring == 0 ? 0.0 : 0.5)) * 2 * M_PI / n - M_PI / 2;
            cairo_new_path(cr);
            // The base corners lie at 0.85 of the ball's radius, inside the ball, so no gap shows
            // at the joint.
            cairo_move_to(cr, cx + br * 0.85 * std::cos(a - half), cy + br * 0.85 * std::sin(a - half));
            cairo_line_to(cr, cx + len * std::cos(a), cy + len * std::sin(a));
            cairo_line_to(cr, cx + br * 0.85 * std::cos(a + half), cy + br * 0.85 * std::sin(a + half));
            cairo_close_path(cr);
            setRgb(cr, ring == 0 ? needle : darken(needle, 0.18));
            cairo_fill_preserve(cr);
            setRgb(cr, kInk);
            cairo_set_line_width(cr, ow * 0.8);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        }
    }
    pathCircle(cr, cx, cy, br);
    softFillRadial(cr, steel, cx, cy, br, ow);
    // rivets where the needles sit in the ball
    for (int i = 0; i < 6; ++i) {
        double a = i * 2 * M_PI / 6 + 0.5;
        pathCircle(cr, cx + std::cos(a) * br * 0.55, cy + std::sin(a) * br * 0.55, br * 0.1);
        setRgb(cr, darken(steel, 0.45), 0.9);
        cairo_fill(cr);
    }
    gloss(cr, cx - br * 0.35, cy - br * 0.45, br * 0.38, br * 0.2, 0.75);
}

void drawSwirl(cairo_t* cr, double cx, double cy, double r, double turn) {
    double ow = std::max(1.6, r * 0.06);
    pathCircle(cr, cx, cy, r * 0.92);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.05, cx, cy, r * 0.92);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.1, 0.05, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.35, 0.2, 0.75);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.45, 0.95);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, ow);
    cairo_stroke(cr);
    // three spiral arms turning inwards
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // One full turn is needed before the picture repeats, because one of the three arms is paler
    // than the others.
    cairo_rotate(cr, -turn * 2 * M_PI);
    for (int arm = 0; arm < 3; ++arm) {
        cairo_new_path(cr);
        for (int i = 0; i <= 40; ++i) {
            double t = i / 40.0;
            // Each arm winds 1.3 turns while its radius shrinks linearly from 0.85r to zero.
            // Halfway, at i = 20, it has turned 234 degrees and is 0.425r from the centre.
            double a = arm * 2 * M_PI / 3 + t * 2.6 * M_PI;
            double rr = r * 0.85 * (1 - t);
            if (i == 0) cairo_move_to(cr, rr * std::cos(a), rr * std::sin(a));
            else cairo_line_to(cr, rr * std::cos(a), rr * std::sin(a));
        }
        setRgb(cr, arm == 0 ? hex(0xd8c8ff) : hex(0xa58af0), 0.95);
        cairo_set_line_width(cr, r * 0.11);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The dot covers the spot where the three arm ends meet.
    pathCircle(cr, cx, cy, r * 0.12);
    setRgb(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
}

// Adds lines to the path without clearing it first, so the caller must hand over a cr with no
// leftover path, or that path is stroked with the web.
void drawCobweb(cairo_t* cr, double cx, double cy, double r) {
    setRgb(cr, {1, 1, 1}, 0.9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    int spokes = 8;
    for (int pass = 0; pass < 2; ++pass) {
        // dark pass under a light pass so the web reads on light and dark animals
        if (pass == 0) setRgb(cr, kInk, 0.55);
        else setRgb(cr, {1, 1, 1}, 0.95);
        // The light line is half as wide as the dark one, which leaves a dark edge of 0.0225r on
        // either side.
        cairo_set_line_width(cr, pass == 0 ? r * 0.09 : r * 0.045);
        for (int i = 0; i < spokes; ++i) {
            double a = i * 2 * M_PI / spokes + 0.2;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + std::cos(a) * r * 0.98, cy + std::sin(a) * r * 0.98);
        }
        for (int ring = 1; ring <= 3; ++ring) {
            double rr = r * ring * 0.3;
            for (int i = 0; i < spokes; ++i) {
                double a0 = i * 2 * M_PI / spokes + 0.2, a1 = (i + 1) * 2 * M_PI / spokes + 0.2;
                double x0 = cx + std::cos(a0) * rr, y0 = cy + std::sin(a0) * rr;
                double x1 = cx + std::cos(a1) * rr, y1 = cy + std::sin(a1) * rr;
                double am = (a0 + a1) / 2;
                cairo_move_to(cr, x0, y0);
                // Both control points coincide at 0.85 of the ring radius, midway between the
                // spokes, so each thread sags towards the centre: its middle lies at about 0.87rr,
                // where a straight thread would be at 0.92rr.
                cairo_curve_to(cr, cx + std::cos(am) * rr * 0.85, cy + std::sin(am) * rr * 0.85,
                               cx + std::cos(am) * rr * 0.85, cy + std::sin(am) * rr * 0.85, x1, y1);
            }
        }
        // The whole web is stroked once per pass, so crossings do not build up extra opacity.
        cairo_stroke(cr);
    }
}

void drawEnergyShield(cairo_t* cr, double cx, double cy, double r) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.2, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.6, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 0.4, 0.9, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 0.92, 0.7, 1, 1, 0.8);
    // Opacity peaks at 0.92r and drops back to zero at r, giving a glowing rim with a soft outer
    // edge.
    cairo_pattern_add_color_stop_rgba(p, 1, 0.7, 1, 1, 0);
    pathCircle(cr, cx, cy, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // hexagon pattern on the shield
    setRgb(cr, {0.85, 1, 1}, 0.35);
    cairo_set_line_width(cr, r * 0.015);
    double s = r * 0.16;
    // The grid reaches 1.44r vertically and further sideways, more than the disc needs; the
    // distance test trims it to cells centred within 0.85r.
    for (int row = -6; row <= 6; ++row)
        for (int col = -6; col <= 6; ++col) {
            // Columns are about √3 s apart and rows 1.5 s, with odd rows shifted by half a column,
            // so the pointed-top hexagons share edges. Negative odd rows shift too, as their
            // remainder is -1, not zero.
            double hx = cx + col * s * 1.73 + (row % 2 ? s * 0.87 : 0), hy = cy + row * s * 1.5;
            if (std::hypot(hx - cx, hy - cy) > r * 0.85) continue;
            cairo_new_sub_path(cr);
            for (int k = 0; k < 6; ++k) {
                double a = k * M_PI / 3 + M_PI / 6;
                if (k == 0) cairo_move_to(cr, hx + s * std::cos(a), hy + s * std::sin(a));
                else cairo_line_to(cr, hx + s * std::cos(a), hy + s * std::sin(a));
            }
            cairo_close_path(cr);
        }
    // Shared edges are in the path twice, but a single stroke keeps them at the same 0.35 opacity
    // as the rest.
    cairo_stroke(cr);
}

// Sizes the clock from the shorter side: w = h = 100 gives centre (50, 54) and radius 42. Sides of
// 16 or less leave no positive radius.
void drawBombClock(cairo_t* cr, double w, double h) {
    // alarm clock face that holds the countdown number (the label sits at its centre)
    double cx = w / 2, cy = h / 2 + 4, r = std::min(w, h) / 2 - 8;
    for (int s = -1; s <= 1; s += 2) {
        // The bells are drawn before the case, which then overlaps their inner parts.
        pathCircle(cr, cx + s * r * 0.62, cy - r * 0.86, r * 0.26);
        softFill(cr, hex(0xf04a3a), cy - r * 1.2, cy - r * 0.6, 2.5);
    }
    pathCircle(cr, cx, cy, r);
    softFillRadial(cr, hex(0xf04a3a), cx, cy, r, 3);
    // The pale face stops at 0.8r, leaving a red ring 0.2r wide around it.
    pathCircle(cr, cx, cy, r * 0.8);
    softFill(cr, hex(0xfff6e0), cy - r, cy + r, 2.5, 0.5, 0.05);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.7, cy + std::sin(a) * r * 0.7);
        // Ticks run from 0.7r to 0.76r, inside the face's edge and clear of the middle where the
        // number goes.
        cairo_line_to(cr, cx + std::cos(a) * r * 0.76, cy + std::sin(a) * r * 0.76);
    }
    setRgb(cr, kInk, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    gloss(cr, cx - r * 0.35, cy - r * 0.55, r * 0.35, r * 0.15, 0.7);
}

}  // namespace art
