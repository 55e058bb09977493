// Backdrops: a soft sky, layered hills or dunes or peaks per story, and decoration that stays
// out of the board's middle so bubbles keep reading over it.
#include "Scenery.h"

#include <algorithm>
#include <cmath>

namespace art {

// Returns the accent colour for a story, wrapping by sixes: story 6 gives index 5, 7 returns to
// index 0, and 0 gives (0 - 1 + 6) % 6 = 5. The + 6 keeps the index from going negative down to
// story -5; C++ remainders keep the sign, so callers must not pass anything lower.
Rgb storyColour(int story) {
    static const uint32_t c[6] = {0x4cb84a, 0xf0a53a, 0x7cc8f0, 0x6a8f3a, 0x2f8fd8, 0xe0502a};
    return hex(c[(story - 1 + 6) % 6]);
}

// Appends its rectangle to whatever path is current, so the caller should arrive with an empty
// one; the fill then clears it.
void drawSkyGradient(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference once the pattern is its source, so only the reference
    // created here is dropped. The gradient stays set as the source until a later call replaces
    // it.
    cairo_pattern_destroy(p);
}

// Fills the current path as one flat scenery shape: a soft outline round the outside only
// (the circles the path was built from leave no seams inside), a gradient body and a shaded
// underside, all at one opacity, so overlapping puffs never show through each other.
void fillSceneryShape(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, Rgb line, double lineW, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    const Rgb mid = mix(top, bottom, 0.5);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    // The halfway colour sits at 62 % of the height instead of 50 %, which stretches the upper
    // half of the blend and squeezes the darker half into the underside.
    cairo_pattern_add_color_stop_rgb(g, 0.62, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    fillAsOneShape(cr, g, line, lineW, alpha);
}

// The box is x, y, w, h, but puff radii scale with h alone, so the cloud only stays inside its
// sides when w is at least about 1.56 h (the last puff needs 0.82 w + 0.28 h <= w). The story
// skies use boxes more than twice as wide as high.
void drawFluffyCloud(cairo_t* cr, double x, double y, double w, double h, double alpha, bool outline) {
    // a row of overlapping puffs on a flat base, drawn as one shape
    cairo_new_path(cr);
    // Each row is centre x as a fraction of w, then centre y and radius as fractions of h. The
    // lowest puff bottom is 0.62 + 0.3 = 0.92, exactly where the flat base ends, so no puff bulges
    // below it; the highest top is 0.45 - 0.4 = 0.05.
    const double puffs[][3] = {{0.2, 0.62, 0.3}, {0.4, 0.47, 0.4}, {0.63, 0.45, 0.4}, {0.82, 0.62, 0.28}};
    for (const auto& p : puffs) pathCircle(cr, x + p[0] * w, y + p[1] * h, p[2] * h);
    pathRoundRect(cr, x + w * 0.06, y + h * 0.52, w * 0.88, h * 0.4, h * 0.2);
    // An 80 high cloud gets 2.4; heights up to 50 get 1.5 and from 100 on 3.
    const double lineW = outline ? std::clamp(h * 0.03, 1.5, 3.0) : 0;  // stays inside the box's top
    fillSceneryShape(cr, y, y + h * 0.92, {1, 1, 1}, hex(0xcfdcf2), hex(0x8fa6cc), lineW, alpha);
}

// r is the reach of the ray tips, not of the disc. With r = 70 the disc ends at 49 and the rays
// run from 56 to 70, so a ring of sky shows between them.
void drawSun(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 16; ++i) {
        // Sixteen rays, 22.5 degrees apart, each 0.09 radians to either side of its axis at the
        // root; even ones are drawn stronger than odd ones.
        double a = i * M_PI / 8;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + std::cos(a - 0.09) * r * 0.8, cy + std::sin(a - 0.09) * r * 0.8);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        cairo_line_to(cr, cx + std::cos(a + 0.09) * r * 0.8, cy + std::sin(a + 0.09) * r * 0.8);
        cairo_close_path(cr);
        setRgb(cr, hex(0xffd84a), i % 2 ? 0.6 : 0.9);
        cairo_fill(cr);
    }
    pathCircle(cr, cx, cy, r * 0.7);
    softFillRadial(cr, hex(0xffc83a), cx, cy, r * 0.7, std::max(2.0, r * 0.03));
    gloss(cr, cx - r * 0.25, cy - r * 0.3, r * 0.3, r * 0.15, 0.5);
}

// Builds the blades and the ground below them as one closed path, so a single fill shades the
// whole strip and no outline separates one tuft from the next.
void drawGrassStrip(cairo_t* cr, double x, double y, double w, double h, Rgb base) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + h);
    cairo_line_to(cr, x, y + h * 0.35);
    // One tuft per 18 units, rounded down, then spread evenly: w = 200 gives 11 steps of about
    // 18.2. The strip must be at least 18 wide, since n divides the width below.
    int n = (int)(w / 18);
    for (int i = 0; i <= n; ++i) {
        double px = x + i * w / n;
        // The second control point alternates between the top of the strip and 0.12 h lower, which
        // makes tall and short blades take turns.
        cairo_curve_to(cr, px - w / n * 0.6, y + h * 0.3, px - w / n * 0.3, y + (i % 2 ? 0 : h * 0.12), px,
                       y + h * 0.28);
    }
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    softFill(cr, base, y, y + h, 3);
}

namespace {

// Draws one ridge as a filled sine band. waves is the number of full waves across w, and phase
// shifts them sideways. The ridge stays between baseY - amp and baseY - 0.2 amp: with amp 90 its
// crests are 90 above baseY and its dips 18 above.
void hills(cairo_t* cr, double w, double baseY, double amp, double waves, double phase, Rgb col, double ow) {
    cairo_new_path(cr);
    // The shape runs 10 past both sides and down to 2000, which keeps its side and bottom outlines
    // off the screen as long as the screen is less than 2000 high.
    cairo_move_to(cr, -10, 2000);
    for (int i = 0; i <= 60; ++i) {
        double x = -10 + (w + 20) * i / 60.0;
        double y = baseY - amp * (0.6 + 0.4 * std::sin(phase + x / w * waves * M_PI * 2));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w + 10, 2000);
    cairo_close_path(cr);
    softFill(cr, col, baseY - amp, baseY + 200, ow, 0.2, 0.15);
}

// Draws a row of overlapping triangles from left to right, each covering part of the one before.
// Height varies between 70 and 100 % of height, and each foot is 1.8 steps wide against a spacing
// of about one step.
void peaks(cairo_t* cr, double w, double baseY, double height, int n, double seed, Rgb col, bool snow) {
    // A generator of its own, seeded by the caller, keeps a range's outline independent of how
    // many random numbers the backdrop has already drawn.
    Rng rng((uint32_t)seed);
    double step = w / n;
    // Starting one step left of the screen and ending one at its right edge fills both borders, so
    // n = 3 draws five peaks.
    for (int i = -1; i <= n; ++i) {
        double px = i * step + rng.range(0, step * 0.5);
        double ph = height * rng.range(0.7, 1.0);
        cairo_new_path(cr);
        cairo_move_to(cr, px - step * 0.9, baseY);
        cairo_line_to(cr, px, baseY - ph);
        cairo_line_to(cr, px + step * 0.9, baseY);
        cairo_close_path(cr);
        softFill(cr, col, baseY - ph, baseY, 3, 0.25, 0.2);
        if (snow) {
            cairo_new_path(cr);
            cairo_move_to(cr, px, baseY - ph);
            // The cap's outer corners lie exactly on the slopes: 30 % down from the tip, the half
            // width is 0.9 * 0.3 = 0.27 steps. Changing the foot width or the 0.7 means changing
            // this too. The points between them make the ragged lower edge.
            cairo_line_to(cr, px - step * 0.27, baseY - ph * 0.7);
            cairo_line_to(cr, px - step * 0.1, baseY - ph * 0.74);
            cairo_line_to(cr, px, baseY - ph * 0.68);
            cairo_line_to(cr, px + step * 0.12, baseY - ph * 0.75);
            cairo_line_to(cr, px + step * 0.27, baseY - ph * 0.7);
            cairo_close_path(cr);
            flatFill(cr, {1, 1, 1}, 0.95, 2);
        }
    }
}

void tree(cairo_t* cr, double x, double y, double s, Rgb leaf) {
    pathRoundRect(cr, x - s * 0.1, y - s * 0.5, s * 0.2, s * 0.55, s * 0.05);
    softFill(cr, hex(0x8a5a34), y - s * 0.5, y, 2.5);
    for (int i = 0; i < 3; ++i) {
        // Tiers are stacked from the bottom up, 0.5 s tall but only 0.32 s apart, so each covers
        // the tip of the one below while narrowing from 0.55 s to 0.31 s half width.
        double ty = y - s * 0.45 - i * s * 0.32, tw = s * (0.55 - i * 0.12);
        cairo_new_path(cr);
        cairo_move_to(cr, x - tw, ty);
        cairo_line_to(cr, x, ty - s * 0.5);
        cairo_line_to(cr, x + tw, ty);
        cairo_close_path(cr);
        softFill(cr, leaf, ty - s * 0.5, ty, 2.5);
    }
}

// The trunk reaches 0.6 s up while the crown starts at 0.42 s, so the crown, drawn second, hides
// the trunk's top end. The whole tree is 1.18 s tall.
void roundTree(cairo_t* cr, double x, double y, double s, Rgb leaf) {
    pathRoundRect(cr, x - s * 0.08, y - s * 0.6, s * 0.16, s * 0.62, s * 0.05);
    softFill(cr, hex(0x8a5a34), y - s * 0.6, y, 2.5);
    pathCircle(cr, x, y - s * 0.8, s * 0.38);
    softFillRadial(cr, leaf, x, y - s * 0.8, s * 0.38, 2.5);
}

void cactus(cairo_t* cr, double x, double y, double s) {
    Rgb g = hex(0x4caa5a);
    pathRoundRect(cr, x - s * 0.12, y - s, s * 0.24, s, s * 0.12);
    softFill(cr, g, y - s, y, 2.5);
    pathRoundRect(cr, x - s * 0.42, y - s * 0.7, s * 0.18, s * 0.38, s * 0.09);
    softFill(cr, g, y - s * 0.7, y - s * 0.3, 2.5);
    pathRoundRect(cr, x + s * 0.24, y - s * 0.85, s * 0.18, s * 0.42, s * 0.09);
    softFill(cr, g, y - s * 0.85, y - s * 0.4, 2.5);
    // The two elbows come last and with outline width 0, so they paint over the outlines of trunk
    // and arm where they meet and the parts read as one plant.
    pathRoundRect(cr, x - s * 0.42, y - s * 0.42, s * 0.4, s * 0.12, s * 0.06);
    softFill(cr, g, y - s * 0.42, y - s * 0.3, 0);
    pathRoundRect(cr, x + s * 0.02, y - s * 0.52, s * 0.4, s * 0.12, s * 0.06);
    softFill(cr, g, y - s * 0.52, y - s * 0.4, 0);
}

void reeds(cairo_t* cr, double x, double y, double s) {
    for (int i = 0; i < 4; ++i) {
        double rx = x + i * s * 0.12;
        cairo_move_to(cr, rx, y);
        // Stems fan out from the middle of the clump: i - 1.5 runs from -1.5 to 1.5, so with s =
        // 120 the tips lean from 14.4 left to 14.4 right, and each stem is 0.05 s taller than the
        // last.
        cairo_curve_to(cr, rx, y - s * 0.4, rx + s * 0.05 * (i - 1.5), y - s * 0.7, rx + s * 0.08 * (i - 1.5), y - s * (0.8 + 0.05 * i));
        setRgb(cr, hex(0x4d6b25));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The head repeats the stem's end point from the curve above, centred on it and starting 6
        // higher; the two expressions must change together.
        pathRoundRect(cr, rx + s * 0.08 * (i - 1.5) - 4, y - s * (0.8 + 0.05 * i) - 6, 8, 22, 4);
        softFill(cr, hex(0x7a4a2a), y - s, y - s * 0.6, 1.5);
    }
}

void coral(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Strokes the same branches twice, first in ink 4 wider and then in colour, which leaves a 2
    // wide rim. All branches go into one stroke per pass, so no ink line crosses a fork.
    for (int pass = 0; pass < 2; ++pass) {
        setRgb(cr, pass == 0 ? kInk : c);
        cairo_set_line_width(cr, pass == 0 ? s * 0.16 + 4 : s * 0.16);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - s * 0.6);
        cairo_line_to(cr, x - s * 0.3, y - s);
        cairo_move_to(cr, x, y - s * 0.6);
        cairo_line_to(cr, x + s * 0.3, y - s * 0.9);
        cairo_move_to(cr, x, y - s * 0.3);
        cairo_line_to(cr, x + s * 0.35, y - s * 0.5);
        cairo_stroke(cr);
    }
}

}  // namespace

// Paints back to front, so the order of calls within a case is the depth order. Heights follow h,
// but many x positions and sizes are fixed, so a much wider screen would leave its right side
// emptier.
void drawStoryBackground(cairo_t* cr, int story, double w, double h) {
    // Seeding from the story restarts the same sequence on each call, so the backdrop does not
    // change between drawings. Adding or removing a draw shifts each later random placement in
    // that case.
    Rng rng(story * 97);
    switch (story) {
        case 1: {  // Forest
            drawSkyGradient(cr, w, h, hex(0x8fd8ff), hex(0xe8f8d8));
            drawSun(cr, w * 0.82, h * 0.1, 70);
            drawFluffyCloud(cr, 20, 150, 170, 80, 0.9);
            drawFluffyCloud(cr, 330, 250, 150, 70, 0.8);
            hills(cr, w, h * 0.62, 90, 1.3, 0.5, hex(0x9ad66a), 3);
            // The feet at 0.64 h lie below the lowest dip of the ridge just drawn, so no tree
            // floats, and the next ridge is painted in front. The jitter of 20 is small against
            // the spacing of 120.
            for (int i = 0; i < 5; ++i) tree(cr, 30 + i * 120 + rng.range(-20, 20), h * 0.64, 90, hex(0x3f9e4a));
            hills(cr, w, h * 0.76, 70, 1.8, 2.0, hex(0x6cc04a), 3);
            for (int i = 0; i < 4; ++i) roundTree(cr, 60 + i * 140 + rng.range(-20, 20), h * 0.8, 110, hex(0x2f8a3c));
            hills(cr, w, h * 0.9, 40, 2.2, 1.0, hex(0x4caa3a), 3);
            break;
        }
        case 2: {  // Desert
            drawSkyGradient(cr, w, h, hex(0xffc46a), hex(0xfff0c8));
            drawSun(cr, w * 0.2, h * 0.12, 80);
            hills(cr, w, h * 0.66, 80, 1.0, 1.2, hex(0xf2c077), 3);
            hills(cr, w, h * 0.78, 70, 1.4, 0.2, hex(0xe8a85a), 3);
            for (int i = 0; i < 3; ++i) cactus(cr, 70 + i * 190 + rng.range(-20, 20), h * 0.8 + 10, 110);
            hills(cr, w, h * 0.9, 40, 2.0, 2.2, hex(0xd9924a), 3);
            break;
        }
        case 3: {  // Icemount
            drawSkyGradient(cr, w, h, hex(0x9ec8f8), hex(0xeaf6ff));
            drawFluffyCloud(cr, 300, 120, 190, 90, 0.9);
            drawFluffyCloud(cr, 30, 260, 140, 70, 0.8);
            peaks(cr, w, h * 0.7, 300, 3, 7, hex(0x8fb4e0), true);
            peaks(cr, w, h * 0.82, 200, 4, 11, hex(0xb8d4f0), true);
            hills(cr, w, h * 0.9, 40, 1.6, 0.4, hex(0xf0f8ff), 3);
            // Snowflakes come after the hills so that they fall in front of them.
            for (int i = 0; i < 40; ++i) {
                pathCircle(cr, rng.range(0, w), rng.range(0, h * 0.85), rng.range(2, 5));
                setRgb(cr, {1, 1, 1}, 0.8);
                cairo_fill(cr);
            }
            break;
        }
        case 4: {  // Swamp
            drawSkyGradient(cr, w, h, hex(0x7fae8a), hex(0xe4eec4));
            pathCircle(cr, w * 0.75, h * 0.16, 60);
            setRgb(cr, hex(0xfff6c8), 0.7);
            cairo_fill(cr);
            hills(cr, w, h * 0.66, 60, 1.2, 0.8, hex(0x7a9a4a), 3);
            for (int i = 0; i < 4; ++i) {
                double tx = 40 + i * 150 + rng.range(-20, 20);
                roundTree(cr, tx, h * 0.72, 130, hex(0x4f7a2a));
                for (int k = 0; k < 4; ++k) {  // hanging moss
                    // Strands start around the crown's centre, which roundTree puts 0.8 * 130 =
                    // 104 above the foot, so the 104 must follow the tree size. Offsets of -36,
                    // -12, 12 and 36 keep them symmetrical, and every other strand hangs 10 lower.
                    double mx = tx - 36 + k * 24, my = h * 0.72 - 104 + (k % 2) * 10;
                    cairo_move_to(cr, mx, my);
                    cairo_curve_to(cr, mx - 4, my + 20, mx + 4, my + 30, mx, my + 44);
                }
                setRgb(cr, hex(0x8aa85a));
                cairo_set_line_width(cr, 4);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                // The four strands were collected as separate subpaths and are stroked together
                // here.
                cairo_stroke(cr);
            }
            cairo_rectangle(cr, 0, h * 0.8, w, h * 0.2);
            softFill(cr, hex(0x5f8a6a), h * 0.8, h, 0);
            for (int i = 0; i < 5; ++i) {  // ripples
                pathEllipse(cr, rng.range(40, w - 40), rng.range(h * 0.84, h * 0.96), 40, 6);
                setRgb(cr, {1, 1, 1}, 0.25);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
            for (int i = 0; i < 6; ++i) {
                double lx = rng.range(20, w - 20), ly = rng.range(h * 0.83, h * 0.97);
                cairo_new_path(cr);
                cairo_arc(cr, lx, ly, 22, 0.25, 2 * M_PI - 0.25);
                cairo_line_to(cr, lx, ly);
                cairo_close_path(cr);
                cairo_save(cr);
                cairo_translate(cr, lx, ly);
                cairo_scale(cr, 1, 0.4);
                cairo_translate(cr, -lx, -ly);
                flatFill(cr, hex(0x6fb04a), 1, 0);
                cairo_restore(cr);
                pathEllipse(cr, lx, ly, 22, 9);
                setRgb(cr, kInk);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
                if (i % 2 == 0) {
                    pathStar(cr, lx + 6, ly - 5, 7, 3.5, 5, -90);
                    flatFill(cr, hex(0xffa0c8), 1, 1.5);
                }
            }
            reeds(cr, 20, h * 0.82, 120);
            reeds(cr, 460, h * 0.84, 110);
            for (int i = 0; i < 14; ++i) {  // fireflies
                double fx = rng.range(10, w - 10), fy = rng.range(h * 0.35, h * 0.8);
                // The gradient's centre is fixed when it is created, so each firefly needs its
                // own. It fades to zero alpha at radius 8, the same as the circle below, so the
                // glow has no visible rim.
                cairo_pattern_t* g = cairo_pattern_create_radial(fx, fy, 0, fx, fy, 8);
                cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.6, 0.9);
                cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.6, 0);
                cairo_set_source(cr, g);
                pathCircle(cr, fx, fy, 8);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            }
            break;
        }
        case 5: {  // Ocean
            drawSkyGradient(cr, w, h, hex(0x5ab8f0), hex(0x1a5fa8));
            for (int i = 0; i < 5; ++i) {
                cairo_new_path(cr);
                // Light shafts slant left on the way down, by 0.1 w, and widen from 60 to 140.
                // Where 140 exceeds the 0.2 w spacing, neighbours overlap and their faint white
                // adds up.
                cairo_move_to(cr, w * (0.1 + i * 0.2), 0);
                cairo_line_to(cr, w * (0.1 + i * 0.2) + 60, 0);
                cairo_line_to(cr, w * (0.0 + i * 0.2) + 120, h * 0.8);
                cairo_line_to(cr, w * (0.0 + i * 0.2) - 20, h * 0.8);
                cairo_close_path(cr);
                setRgb(cr, {1, 1, 1}, 0.06);
                cairo_fill(cr);
            }
            for (int i = 0; i < 25; ++i) {
                pathCircle(cr, rng.range(0, w), rng.range(0, h * 0.9), rng.range(3, 9));
                setRgb(cr, {1, 1, 1}, 0.35);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
            for (int i = 0; i < 4; ++i) {  // a few small fish far away
                double fx = rng.range(40, w - 40), fy = rng.range(h * 0.45, h * 0.75), s = rng.range(10, 16);
                // The tail lies on the side opposite dir, so odd fish face right and even ones
                // left. Its root at 1.2 s is inside the body's half length of 1.4 s, which joins
                // the two.
                int dir = i % 2 ? 1 : -1;
                pathEllipse(cr, fx, fy, s * 1.4, s * 0.8);
                cairo_move_to(cr, fx - dir * s * 1.2, fy);
                cairo_line_to(cr, fx - dir * s * 2.2, fy - s * 0.7);
                cairo_line_to(cr, fx - dir * s * 2.2, fy + s * 0.7);
                cairo_close_path(cr);
                setRgb(cr, hex(0x0f3f78), 0.35);
                cairo_fill(cr);
            }
            hills(cr, w, h * 0.88, 50, 1.5, 0.3, hex(0xe8cf8a), 3);
            for (int i = 0; i < 5; ++i) {  // seaweed
                double sx = 30 + i * 120 + rng.range(-15, 15), sy = h * 0.93;
                cairo_new_path(cr);
                cairo_move_to(cr, sx, sy);
                // Six steps of 22 that swing 8 to either side, making a zigzag 132 tall; the round
                // joins set below soften its corners.
                for (int k = 1; k <= 6; ++k) cairo_line_to(cr, sx + ((k % 2) ? 8 : -8), sy - k * 22);
                setRgb(cr, kInk);
                cairo_set_line_width(cr, 11);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                // Keeps the path for the second, narrower stroke, which leaves an ink rim 2 wide
                // on each side.
                cairo_stroke_preserve(cr);
                setRgb(cr, hex(0x3fae6a));
                cairo_set_line_width(cr, 7);
                cairo_stroke(cr);
            }
            coral(cr, 60, h * 0.9, 110, hex(0xff7a8a));
            coral(cr, 470, h * 0.92, 90, hex(0xffa64a));
            coral(cr, 300, h * 0.95, 70, hex(0xc07af0));
            break;
        }
        // Catches story 6 and also any number outside 1 to 5, unlike storyColour, which wraps: 7
        // gets this backdrop but the first story's colour.
        default: {  // Volcano
            drawSkyGradient(cr, w, h, hex(0x4a2444), hex(0xf29a52));
            for (int i = 0; i < 30; ++i) {  // embers in the air
                pathCircle(cr, rng.range(0, w), rng.range(0, h * 0.8), rng.range(1.5, 3.5));
                setRgb(cr, hex(0xffc04a), 0.8);
                cairo_fill(cr);
            }
            peaks(cr, w, h * 0.78, 140, 4, 23, hex(0x6a4a5a), false);
            // the volcano with a glowing crater and two lava rivulets
            cairo_new_path(cr);
            cairo_move_to(cr, w * 0.02, h * 0.84);
            cairo_curve_to(cr, w * 0.2, h * 0.7, w * 0.32, h * 0.5, w * 0.38, h * 0.45);
            cairo_line_to(cr, w * 0.62, h * 0.45);
            cairo_curve_to(cr, w * 0.68, h * 0.5, w * 0.8, h * 0.7, w * 0.98, h * 0.84);
            cairo_close_path(cr);
            softFill(cr, hex(0x7a5a5a), h * 0.45, h * 0.84, 3);
            // The half width of 0.12 w matches the cone's flat top, which runs from 0.38 w to 0.62
            // w, so the crater spans it from rim to rim.
            pathEllipse(cr, w * 0.5, h * 0.452, w * 0.12, 10);
            flatFill(cr, hex(0xffb03a), 1, 3);
            // s is the side, -1 then 1, and mirrors the stream. One path is stroked at widths 16,
            // 10 and 4, giving a yellow core with 3 of orange and 3 of ink on either side.
            for (int s = -1; s <= 1; s += 2) {
                cairo_new_path(cr);
                double x0 = w * 0.5 + s * w * 0.06;
                cairo_move_to(cr, x0, h * 0.455);
                cairo_curve_to(cr, x0 + s * 10, h * 0.52, x0 + s * 40, h * 0.56, x0 + s * 30, h * 0.64);
                setRgb(cr, kInk);
                cairo_set_line_width(cr, 16);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke_preserve(cr);
                setRgb(cr, hex(0xff8a2a));
                cairo_set_line_width(cr, 10);
                cairo_stroke_preserve(cr);
                setRgb(cr, hex(0xffd05a));
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
            }
            // one plume of smoke rising from the crater and drifting right, widening as it
            // climbs: a single soft shape, not a cluster of round puffs
            cairo_new_path(cr);
            for (int i = 0; i < 12; ++i) {
                // Dividing by 11 makes the twelfth circle land on t = 1. Over the climb the radius
                // grows from 16 to 50, and the t * t drift keeps the plume nearly upright at
                // first. Circles are about 0.012 h apart in height, much less than their radii on
                // a screen 1000 high, so they merge without gaps.
                const double t = i / 11.0;
                pathCircle(cr, w * (0.5 + 0.1 * t * t) + 6 * std::sin(t * 7), h * (0.44 - 0.13 * t), 16 + 34 * t);
            }
            fillSceneryShape(cr, h * 0.26, h * 0.46, hex(0xb0a0aa), hex(0x7a6874), hex(0x4a3a48), 2, 0.62);
            hills(cr, w, h * 0.9, 40, 1.6, 0.9, hex(0x4a3038), 3);
            for (int i = 0; i < 6; ++i) {  // glowing cracks in the ground
                // A crack extends 24 to the right of gx, so the limit of w - 40 keeps its end at
                // least 16 inside the screen.
                double gx = rng.range(20, w - 40), gy = rng.range(h * 0.92, h * 0.98);
                cairo_move_to(cr, gx, gy);
                cairo_line_to(cr, gx + 12, gy - 5);
                cairo_line_to(cr, gx + 24, gy + 2);
                setRgb(cr, hex(0xff8a2a), 0.9);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            }
            break;
        }
    }
}

}  // namespace art
