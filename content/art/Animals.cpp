// The six animal faces. Each differs by silhouette as well as colour so the colours can be
// told apart without seeing hue: beak and crest, dorsal fin, wide bill, toothy snout, long
// ears, snout with nostrils. Drawn in a unit square (−1..1) scaled to the requested size.
#include "Animals.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Paints one face as layers of cairo shapes. drawAnimal moves the origin to the face's centre,
// with y growing downwards, picks a species routine by colour index and hands it the outline
// width, the colour and the pose. expressionFrame makes such a pose from an expression and a frame
// number: the species routines read its strength k, tear and winkClose, while drawAnimal applies
// its offsets and squash to the whole face. Later shapes hide the bases of earlier ones, so the
// order of drawing calls is part of the picture. Colour, line width and cap leak between helpers
// until drawAnimal restores the caller's state.
struct Ctx {
    cairo_t* cr;
    double ow;  // outline width in unit coordinates
};

const Rgb kWhite = {1, 1, 1};
const Rgb kBeak = {0.98, 0.62, 0.16};

// The happy test comes before the open test, so an eye that is both shut and happy gets the
// smiling arch. The value open is the share of full height, 1 being wide open, and look shifts the
// pupil sideways by 0.3 r per unit.
void eye(const Ctx& c, double x, double y, double r, double open, bool happy, double look = 0) {
    cairo_t* cr = c.cr;
    if (happy) {  // closed smiling eye: an upward arch
        cairo_new_path(cr);
        // With y pointing down, angles from 1.15 to 1.85 pi pass through 1.5 pi, the top of the
        // circle, which makes the arch. The shut eye below runs from 0.15 to 0.85 pi, through the
        // bottom.
        cairo_arc(cr, x, y + r * 0.35, r * 0.8, 1.15 * M_PI, 1.85 * M_PI);
        setRgb(cr, kInk);
        cairo_set_line_width(cr, c.ow * 1.3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        return;
    }
    // Under a fifth of its height the eyeball would be a sliver mostly hidden by its own outline,
    // so a single stroke takes its place.
    if (open < 0.2) {  // closed eye: a downward arc
        cairo_new_path(cr);
        cairo_arc(cr, x, y - r * 0.2, r * 0.8, 0.15 * M_PI, 0.85 * M_PI);
        setRgb(cr, kInk);
        cairo_set_line_width(cr, c.ow * 1.3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        return;
    }
    pathEllipse(cr, x, y, r, r * 1.15 * open);
    flatFill(cr, kWhite, 1, c.ow * 0.8);
    pathEllipse(cr, x + look * r * 0.3, y + r * 0.15 * open, r * 0.62, r * 0.72 * open);
    setRgb(cr, kInk);
    cairo_fill(cr);
    // The highlight sits to the left in both eyes instead of being mirrored, so the light seems to
    // come from one side.
    pathCircle(cr, x + look * r * 0.3 - r * 0.22, y - r * 0.12 * open, r * 0.24);
    setRgb(cr, kWhite);
    cairo_fill(cr);
}

// Brows: angry slants down towards the middle, sorrow slants up towards the middle.
void brows(const Ctx& c, double ex, double ey, double r, const FacePose& p) {
    // Slant moves the two ends of a brow in opposite directions. With anger at k = 1 and r = 0.2,
    // the outer end rises by 0.05 and the inner end drops by 0.05. Other expressions return early
    // and have no brows.
    double slant = 0;
    if (p.expr == Expression::Angry) slant = 0.5 * p.k;
    else if (p.expr == Expression::Sorrow) slant = -0.45 * p.k;
    else return;
    cairo_t* cr = c.cr;
    setRgb(cr, kInk);
    cairo_set_line_width(cr, c.ow * 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The sign s mirrors the brow across the face's middle, so ex must be the positive distance of
    // an eye from the centre line. The stroke at the end empties the path before the second brow
    // begins.
    for (int s = -1; s <= 1; s += 2) {
        double x0 = s * (ex + r * 1.0), x1 = s * (ex - r * 0.9);
        double y = ey - r * 1.45;
        cairo_move_to(cr, x0, y - slant * r * 0.5);
        cairo_line_to(cr, x1, y + slant * r * 0.5);
        cairo_stroke(cr);
    }
}

void eyes(const Ctx& c, double ex, double ey, double r, const FacePose& p) {
    // A smile closes the eyes to arches once k passes 0.5: with the ramp in expressionFrame, frame
    // 1 (0.35) still shows open eyes and frame 2 (0.7) the arches.
    bool happy = p.expr == Expression::Smile && p.k > 0.5;
    double open = 1;
    if (p.expr == Expression::Angry) open = 1 - 0.35 * p.k;
    if (p.expr == Expression::Sorrow) open = 1 - 0.2 * p.k;
    eye(c, -ex, ey, r, open, happy);
    // The right-hand eye alone winks. At winkClose 0.45 it is 0.55 open; above 0.8 it becomes the
    // happy arch, at about the point where eye would otherwise draw the downward arc.
    double right = p.expr == Expression::Wink ? 1 - p.winkClose : open;
    bool rightHappy = happy || (p.expr == Expression::Wink && p.winkClose > 0.8);
    eye(c, ex, ey, r, right, rightHappy);
    brows(c, ex, ey, r, p);
    if (p.expr == Expression::Sorrow && p.tear > 0) {
        // The tear slides down from the left eye as tear goes from 0 to 1: its centre moves from
        // 0.9 r to 3.1 r below the eye's centre. At exactly 0 none is drawn.
        double ty = ey + r * (0.9 + 2.2 * p.tear);
        cairo_t* cr = c.cr;
        cairo_new_path(cr);
        double tx = -ex - r * 0.3, tr = r * 0.42;
        // The drop starts and ends at a point 1.8 tr above its centre and bulges to tr below it.
        // The gradient spans just tr either way, and the tip above it takes the first colour,
        // since cairo extends gradients with their end colours.
        cairo_move_to(cr, tx, ty - tr * 1.8);
        cairo_curve_to(cr, tx + tr, ty - tr * 0.5, tx + tr, ty + tr, tx, ty + tr);
        cairo_curve_to(cr, tx - tr, ty + tr, tx - tr, ty - tr * 0.5, tx, ty - tr * 1.8);
        cairo_close_path(cr);
        cairo_pattern_t* pat = cairo_pattern_create_linear(0, ty - tr, 0, ty + tr);
        cairo_pattern_add_color_stop_rgba(pat, 0, 0.75, 0.92, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(pat, 1, 0.35, 0.7, 1, 0.95);
        cairo_set_source(cr, pat);
        cairo_fill_preserve(cr);
        // The context holds its own reference to the pattern after cairo_set_source, so this
        // releases the local one. The filled path was preserved for the outline stroke that
        // follows.
        cairo_pattern_destroy(pat);
        setRgb(cr, kInk, 0.7);
        cairo_set_line_width(cr, c.ow * 0.6);
        cairo_stroke(cr);
    }
}

// A mouth line; curve > 0 smiles, < 0 frowns; open > 0 draws an open mouth.
void mouth(const Ctx& c, double x, double y, double w, double curve, double open) {
    cairo_t* cr = c.cr;
    cairo_new_path(cr);
    // Small openings fall through to the plain line. On the pig, anger in frame 1 passes 0.18 *
    // 0.35 * 0.7 = 0.044 and gets a line, while frame 2 passes 0.088 and opens the mouth.
    if (open > 0.05) {
        cairo_move_to(cr, x - w, y);
        cairo_curve_to(cr, x - w * 0.5, y + curve * w * 0.3, x + w * 0.5, y + curve * w * 0.3, x + w, y);
        cairo_curve_to(cr, x + w * 0.6, y + (curve * 0.3 + open) * w * 1.3, x - w * 0.6,
                       y + (curve * 0.3 + open) * w * 1.3, x - w, y);
        cairo_close_path(cr);
        flatFill(cr, hex(0x9c2a3c), 1, c.ow);
        // The tongue sinks with the lower lip and flattens as the mouth closes, reaching its full
        // height from open = 0.5 upwards.
        pathEllipse(cr, x, y + open * w * 0.7, w * 0.4, w * 0.22 * std::min(1.0, open * 2));
        setRgb(cr, hex(0xf27a8a));
        cairo_fill(cr);
        return;
    }
    // The ends move against the middle: a positive curve lifts the corners by 0.2 of curve * w and
    // pulls the middle down, and a negative one reverses both.
    cairo_move_to(cr, x - w, y - curve * w * 0.2);
    cairo_curve_to(cr, x - w * 0.4, y + curve * w * 0.6, x + w * 0.4, y + curve * w * 0.6, x + w, y - curve * w * 0.2);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, c.ow * 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// The result is the curve that mouth expects, before a species scales it. A smile starts at 0.6,
// the resting value, so it grows out of the neutral face without a jump.
double mouthCurve(const FacePose& p) {
    switch (p.expr) {
        case Expression::Angry: return -0.8 * p.k;
        case Expression::Sorrow: return -1.0 * p.k;
        case Expression::Smile: return 0.6 + 0.6 * p.k;
        case Expression::Wink: return 0.9;
        default: return 0.6;
    }
}
// Sorrow, a wink and the neutral face keep the mouth shut. A smile opens about twice as far as
// anger, 0.35 against 0.18 at full strength.
double mouthOpen(const FacePose& p) {
    if (p.expr == Expression::Smile) return 0.35 * p.k;
    if (p.expr == Expression::Angry) return 0.18 * p.k;
    return 0;
}

void blush(const Ctx& c, double x, double y, double r, double a = 0.45) {
    for (int s = -1; s <= 1; s += 2) {
        pathEllipse(c.cr, s * x, y, r, r * 0.6);
        setRgb(c.cr, hex(0xff6f8f), a);
        cairo_fill(c.cr);
    }
}

void body(const Ctx& c, Rgb col, double cx, double cy, double r) {
    pathCircle(c.cr, cx, cy, r);
    softFillRadial(c.cr, col, cx, cy, r, c.ow);
}

void bird(const Ctx& c, Rgb col, const FacePose& p) {
    cairo_t* cr = c.cr;
    // one long curled crest feather and a short one beside it
    cairo_new_path(cr);
    cairo_move_to(cr, 0.0, -0.7);
    cairo_curve_to(cr, -0.05, -1.0, 0.35, -1.05, 0.34, -0.82);
    cairo_curve_to(cr, 0.33, -0.7, 0.18, -0.72, 0.2, -0.82);
    setRgb(cr, kInk);
    // The same path is stroked twice: the wide ink line first, then a yellow one half as wide,
    // which leaves a dark rim of 0.85 outline widths on both sides. The crest's root at y = -0.7
    // lies just inside the body circle, whose top is at -0.72, so the body drawn later hides it.
    cairo_set_line_width(cr, c.ow * 3.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setRgb(cr, hex(0xffc23a));
    cairo_set_line_width(cr, c.ow * 1.7);
    cairo_stroke(cr);
    // wings held out like little hands
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        cairo_translate(cr, s * 0.76, 0.18);
        // The wing is shaped around its own centre and turned there. Both the angle and the
        // sideways control points carry s, so the two wings mirror each other, and the body
        // painted afterwards covers their inner edges.
        cairo_rotate(cr, s * -0.9);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -0.26);
        cairo_curve_to(cr, s * 0.28, -0.2, s * 0.3, 0.22, 0.02, 0.26);
        cairo_curve_to(cr, -s * 0.12, 0.1, -s * 0.12, -0.15, 0, -0.26);
        cairo_close_path(cr);
        softFill(cr, darken(col, 0.12), -0.3, 0.3, c.ow);
        cairo_restore(cr);
    }
    body(c, col, 0, 0.08, 0.8);
    eyes(c, 0.28, -0.06, 0.2, p);
    // a small, short beak that opens with the expression
    double open = mouthOpen(p) * 0.5 + (p.expr == Expression::Sorrow ? 0 : 0.02);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.14, 0.24);
    cairo_line_to(cr, 0.14, 0.24);
    // The upper half shortens while the lower half moves down. At a full smile open is 0.175 +
    // 0.02 = 0.195, which puts the upper tip at 0.381 and the top of the lower half at 0.555. In
    // sorrow open is 0 and the halves overlap.
    cairo_line_to(cr, 0, 0.42 - open * 0.2);
    cairo_close_path(cr);
    softFill(cr, kBeak, 0.2, 0.45, c.ow);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.09, 0.36 + open);
    cairo_line_to(cr, 0.09, 0.36 + open);
    cairo_line_to(cr, 0, 0.46 + open);
    cairo_close_path(cr);
    softFill(cr, darken(kBeak, 0.12), 0.36, 0.5, c.ow);
    // speckles on the round body
    for (int s = -1; s <= 1; s += 2) {
        pathCircle(cr, s * 0.22, 0.62, 0.05);
        pathCircle(cr, s * 0.4, 0.5, 0.04);
    }
    setRgb(cr, lighten(col, 0.45), 0.9);
    cairo_fill(cr);
    if (p.expr != Expression::Angry && p.expr != Expression::Sorrow) blush(c, 0.5, 0.22, 0.12);
}

void dolphin(const Ctx& c, Rgb col, const FacePose& p) {
    cairo_t* cr = c.cr;
    // dorsal fin sweeping back from the top of the head
    cairo_new_path(cr);
    // The fin's two base points lie inside the body circle, so the body must be drawn after it to
    // hide the flat join.
    cairo_move_to(cr, -0.3, -0.6);
    cairo_curve_to(cr, -0.1, -0.85, 0.2, -1.0, 0.42, -0.98);
    cairo_curve_to(cr, 0.3, -0.8, 0.3, -0.66, 0.38, -0.52);
    cairo_close_path(cr);
    softFill(cr, darken(col, 0.1), -1, -0.5, c.ow);
    // flippers
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        cairo_translate(cr, s * 0.76, 0.4);
        cairo_rotate(cr, s * 0.7);
        pathEllipse(cr, 0, 0, 0.13, 0.28);
        softFill(cr, darken(col, 0.15), -0.3, 0.3, c.ow);
        cairo_restore(cr);
    }
    body(c, col, 0, 0.06, 0.78);
    // pale belly and the bottle-nose snout
    pathEllipse(cr, 0, 0.48, 0.5, 0.3);
    setRgb(cr, lighten(col, 0.6));
    cairo_fill(cr);
    pathEllipse(cr, 0, 0.5, 0.34, 0.2);
    softFill(cr, lighten(col, 0.45), 0.3, 0.7, c.ow);
    // The mouth has to follow the snout, whose fill would cover it. Its half width of 0.22 stays
    // within the snout's 0.34.
    mouth(c, 0, 0.52, 0.22, mouthCurve(p), mouthOpen(p) * 0.8);
    eyes(c, 0.32, -0.12, 0.18, p);
    // blowhole
    pathEllipse(cr, 0, -0.55, 0.07, 0.035);
    setRgb(cr, darken(col, 0.4));
    cairo_fill(cr);
}

void duck(const Ctx& c, Rgb col, const FacePose& p) {
    cairo_t* cr = c.cr;
    body(c, col, 0, 0.04, 0.8);
    eyes(c, 0.3, -0.2, 0.18, p);
    // wide flat bill: wider than the head's middle, the duck's mark
    double open = mouthOpen(p) * 0.45;
    double droop = p.expr == Expression::Sorrow ? 0.06 * p.k : 0;
    // The lower bill goes first so that the upper one covers its top. At a full smile open is
    // 0.1575: the lower half then starts at 0.398, still above the upper half's bottom edge at
    // 0.43, so no gap shows. Sorrow lowers both halves and the nostrils together.
    pathEllipse(cr, 0, 0.38 + open + droop, 0.46, 0.14);
    softFill(cr, darken(kBeak, 0.15), 0.25, 0.55, c.ow);
    pathEllipse(cr, 0, 0.26 + droop, 0.6, 0.17);
    softFill(cr, kBeak, 0.08, 0.42, c.ow);
    pathEllipse(cr, -0.12, 0.22 + droop, 0.05, 0.025);
    pathEllipse(cr, 0.12, 0.22 + droop, 0.05, 0.025);
    setRgb(cr, darken(kBeak, 0.45));
    cairo_fill(cr);
    if (p.expr != Expression::Angry && p.expr != Expression::Sorrow) blush(c, 0.58, 0.05, 0.12);
}

// Crocodile eye: yellow iris with a slit pupil under a heavy lid, so it never reads as a frog.
void crocEye(const Ctx& c, double x, double y, double r, double lid, bool happy, Rgb skin) {
    cairo_t* cr = c.cr;
    // A lid value above 0.9 counts as shut, and happy decides which way the arc bends.
    if (happy || lid > 0.9) {
        cairo_new_path(cr);
        if (happy) cairo_arc(cr, x, y + r * 0.3, r * 0.7, 1.15 * M_PI, 1.85 * M_PI);
        else cairo_arc(cr, x, y - r * 0.2, r * 0.7, 0.15 * M_PI, 0.85 * M_PI);
        setRgb(cr, kInk);
        cairo_set_line_width(cr, c.ow * 1.3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        return;
    }
    pathCircle(cr, x, y, r);
    flatFill(cr, hex(0xf2e24a), 1, c.ow * 0.8);
    pathEllipse(cr, x, y + r * 0.05, r * 0.22, r * 0.75);
    setRgb(cr, kInk);
    cairo_fill(cr);
    pathCircle(cr, x - r * 0.35, y - r * 0.3, r * 0.18);
    setRgb(cr, {1, 1, 1});
    cairo_fill(cr);
    // upper lid
    cairo_save(cr);
    // The clip keeps the lid's rectangle inside the round eye. Clips can only shrink, so the save
    // and restore around it are what bring the full drawing area back.
    pathCircle(cr, x, y, r);
    cairo_clip(cr);
    // The lid hangs from the top of the eye, which is 2 r high. The resting lid of 0.15 covers 0.7
    // r, and full anger, 0.5, covers 1.05 r, just past the middle.
    cairo_rectangle(cr, x - r, y - r, 2 * r, r * (0.55 + lid));
    setRgb(cr, darken(skin, 0.08));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_move_to(cr, x - r, y - r + r * (0.55 + lid));
    cairo_line_to(cr, x + r, y - r + r * (0.55 + lid));
    setRgb(cr, kInk);
    cairo_set_line_width(cr, c.ow);
    cairo_stroke(cr);
    // The lid's fill has painted over the inner half of the eye's outline, so the circle is
    // stroked again in the ink colour still set.
    pathCircle(cr, x, y, r);
    cairo_set_line_width(cr, c.ow * 0.8);
    cairo_stroke(cr);
}

void crocodile(const Ctx& c, Rgb col, const FacePose& p) {
    cairo_t* cr = c.cr;
    // eye bumps rise above the head outline
    for (int s = -1; s <= 1; s += 2) {
        // The bumps come before the head, which then covers their lower parts and leaves the tops
        // standing out.
        pathCircle(cr, s * 0.36, -0.52, 0.3);
        softFillRadial(cr, col, s * 0.36, -0.52, 0.3, c.ow);
    }
    body(c, col, 0, -0.06, 0.72);
    pathEllipse(cr, 0, -0.3, 0.52, 0.2);
    setRgb(cr, lighten(col, 0.12));
    cairo_fill(cr);
    // scale ridges on the forehead
    for (int i = -1; i <= 1; ++i) {
        pathEllipse(cr, i * 0.15, -0.62 + std::abs(i) * 0.06, 0.06, 0.04);
        setRgb(cr, darken(col, 0.3), 0.8);
        cairo_fill(cr);
    }
    double lid = 0.15;
    if (p.expr == Expression::Angry) lid = 0.15 + 0.35 * p.k;
    if (p.expr == Expression::Sorrow) lid = 0.3;
    bool happy = p.expr == Expression::Smile && p.k > 0.5;
    crocEye(c, -0.36, -0.54, 0.2, lid, happy, col);
    // A half wink lowers the lid in steps: winkClose 0.5 gives 0.15 + 0.3 = 0.45, a lid down to
    // the middle of the eye. Past 0.8 the happy flag in the next call turns the eye into an arch.
    double rightLid = p.expr == Expression::Wink ? (p.winkClose > 0.8 ? 1.0 : lid + p.winkClose * 0.6) : lid;
    crocEye(c, 0.36, -0.54, 0.2, rightLid, happy || (p.expr == Expression::Wink && p.winkClose > 0.8), col);
    // This face has its own eyes and does not go through eyes(), so it must call brows itself and
    // draw its own tear at the end.
    brows(c, 0.36, -0.5, 0.2, p);
    // the long, wide snout: wider than the head, with nostril bumps and a row of teeth
    double open = mouthOpen(p) * 0.6;
    double droop = p.expr == Expression::Sorrow ? 0.05 * p.k : 0;
    double curve = mouthCurve(p);
    // The lower jaw is laid down first, then the dark inside of the mouth, then the upper snout,
    // which overlaps both. Opening the mouth lengthens the jaw downwards while the upper snout
    // stays put.
    pathRoundRect(cr, -0.72, 0.3 + droop, 1.44, 0.5 + open, 0.24);
    softFill(cr, darken(col, 0.12), 0.3, 0.9, c.ow);
    if (open > 0.02) {
        pathRoundRect(cr, -0.6, 0.42 + droop, 1.2, open + 0.06, 0.08);
        setRgb(cr, hex(0x9c2a3c));
        cairo_fill(cr);
    }
    pathRoundRect(cr, -0.8, -0.08 + droop, 1.6, 0.52, 0.26);
    softFill(cr, lighten(col, 0.2), -0.08, 0.45, c.ow);
    for (int s = -1; s <= 1; s += 2) {
        pathCircle(cr, s * 0.18, -0.02 + droop, 0.09);
        softFillRadial(cr, lighten(col, 0.2), s * 0.18, -0.02 + droop, 0.09, c.ow * 0.7);
        pathEllipse(cr, s * 0.18, 0.0 + droop, 0.035, 0.025);
        setRgb(cr, darken(col, 0.6));
        cairo_fill(cr);
    }
    // mouth line along the jaw's edge, curving up at the ends when happy
    double my = 0.42 + droop, bend = curve * 0.08;
    cairo_new_path(cr);
    cairo_move_to(cr, -0.74, my - bend);
    cairo_curve_to(cr, -0.3, my + bend, 0.3, my + bend, 0.74, my - bend);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, c.ow);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    int n = 7;
    for (int i = 0; i < n; ++i) {
        double x0 = -0.6 + i * (1.2 / n), x1 = x0 + 1.2 / n;
        double t0 = (x0 / 0.74), t1 = (x1 / 0.74);
        // The teeth hang from a parabola that closely follows the mouth line above, with the same
        // height at the middle and at x = 0.74 on either side. At a full smile bend is 0.096, so
        // it runs from 0.324 at the ends to 0.468 in the middle. A change to the line's control
        // points needs the same change here.
        double y0 = my - bend + bend * 2 * (1 - t0 * t0) * 0.75, y1 = my - bend + bend * 2 * (1 - t1 * t1) * 0.75;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, (x0 + x1) / 2, (y0 + y1) / 2 + 0.12);
        cairo_line_to(cr, x1, y1);
        cairo_close_path(cr);
        flatFill(cr, {1, 1, 1}, 1, c.ow * 0.55);
    }
    if (p.expr == Expression::Sorrow && p.tear > 0) {
        // The tear falls with the tear value, reaching y = 0.14 at 1. It is drawn last because by
        // then it lies over the snout, which begins at about -0.08.
        double ty2 = -0.36 + 0.5 * p.tear;
        pathEllipse(cr, -0.56, ty2, 0.07, 0.1);
        flatFill(cr, hex(0x7ac8ff), 0.95, c.ow * 0.5);
    }
}

void rabbit(const Ctx& c, Rgb col, const FacePose& p) {
    cairo_t* cr = c.cr;
    // long ears; they droop with sorrow
    double droop = p.expr == Expression::Sorrow ? 0.35 * p.k : 0;
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        cairo_translate(cr, s * 0.3, -0.42);
        // The ear turns about its root, which the body later hides. It leans outwards by 0.18
        // radians, about 10 degrees, and full sorrow brings that to 0.53, about 30 degrees.
        cairo_rotate(cr, s * (0.18 + droop));
        pathEllipse(cr, 0, -0.34, 0.17, 0.44);
        softFill(cr, col, -0.8, 0.1, c.ow);
        pathEllipse(cr, 0, -0.32, 0.08, 0.32);
        setRgb(cr, hex(0xffb3cf));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    body(c, col, 0, 0.22, 0.7);
    pathEllipse(cr, 0, 0.5, 0.36, 0.24);
    setRgb(cr, lighten(col, 0.6));
    cairo_fill(cr);
    eyes(c, 0.28, 0.08, 0.16, p);
    // nose, buck teeth and whiskers
    cairo_new_path(cr);
    cairo_move_to(cr, -0.08, 0.36);
    cairo_line_to(cr, 0.08, 0.36);
    cairo_line_to(cr, 0, 0.44);
    cairo_close_path(cr);
    flatFill(cr, hex(0xff6f9a), 1, c.ow * 0.6);
    double mo = mouthOpen(p);
    // The opening moves the teeth down by at most 0.035 instead of opening the lips: the mouth
    // call below passes 0 and draws a line across the top of the teeth.
    pathRoundRect(cr, -0.1, 0.5 + mo * 0.1, 0.2, 0.16, 0.03);
    flatFill(cr, kWhite, 1, c.ow * 0.7);
    cairo_move_to(cr, 0, 0.5 + mo * 0.1);
    cairo_line_to(cr, 0, 0.66 + mo * 0.1);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, c.ow * 0.5);
    cairo_stroke(cr);
    mouth(c, 0, 0.48, 0.16, mouthCurve(p) * 0.6, 0);
    setRgb(cr, kInk, 0.6);
    cairo_set_line_width(cr, c.ow * 0.6);
    for (int s = -1; s <= 1; s += 2)
        for (int i = 0; i < 2; ++i) {
            cairo_move_to(cr, s * 0.2, 0.44 + i * 0.08);
            // The upper whisker rises outwards from 0.44 to 0.38, while the lower one stays level
            // at 0.52.
            cairo_line_to(cr, s * 0.55, 0.38 + i * 0.14);
            cairo_stroke(cr);
        }
    if (p.expr != Expression::Angry && p.expr != Expression::Sorrow) blush(c, 0.46, 0.34, 0.1);
}

void pig(const Ctx& c, Rgb col, const FacePose& p) {
    cairo_t* cr = c.cr;
    // ears folded forward at the top corners
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, s * 0.28, -0.66);
        cairo_line_to(cr, s * 0.78, -0.86);
        cairo_line_to(cr, s * 0.7, -0.34);
        cairo_close_path(cr);
        softFill(cr, darken(col, 0.08), -0.9, -0.3, c.ow);
    }
    body(c, col, 0, 0.06, 0.8);
    eyes(c, 0.34, -0.2, 0.16, p);
    // the snout: a flat oval with two nostrils
    double dy = p.expr == Expression::Sorrow ? 0.04 * p.k : 0;
    // In sorrow the snout and its nostrils sink together by up to 0.04; the mouth keeps its place.
    pathEllipse(cr, 0, 0.24 + dy, 0.34, 0.23);
    softFill(cr, darken(col, 0.12), 0.0, 0.5, c.ow);
    for (int s = -1; s <= 1; s += 2) {
        pathEllipse(cr, s * 0.12, 0.24 + dy, 0.06, 0.1);
        setRgb(cr, darken(col, 0.55));
        cairo_fill(cr);
    }
    mouth(c, 0, 0.6, 0.18, mouthCurve(p) * 0.8, mouthOpen(p) * 0.7);
    if (p.expr != Expression::Angry && p.expr != Expression::Sorrow) blush(c, 0.56, 0.3, 0.12, 0.5);
}

}  // namespace

FacePose expressionFrame(Expression e, int n) {
    // Frames count from 1, and a number outside 1 to 6 takes the nearest end, which keeps the
    // table lookups below within bounds.
    n = std::clamp(n, 1, 6);
    static const double ramp[6] = {0.35, 0.7, 1, 1, 1, 0.85};
    FacePose p;
    p.expr = e;
    p.k = ramp[n - 1];
    switch (e) {
        case Expression::Angry: {
            static const double shake[6] = {0, -0.05, 0.05, -0.05, 0.05, 0};
            p.dx = shake[n - 1];
            // A positive squash makes the face wider and flatter, a negative one narrower and
            // taller; drawAnimal applies it with opposite signs to x and y.
            p.squash = 0.03 * p.k;
            break;
        }
        case Expression::Smile: {
            // Negative values lift the face. It peaks in frame 3 and ends slightly below its rest
            // position in frame 6, where the squash of 0.05 flattens it like a landing.
            static const double hop[6] = {0, -0.06, -0.1, -0.06, 0, 0.02};
            p.dy = hop[n - 1];
            p.squash = n == 6 ? 0.05 : -0.03;
            break;
        }
        case Expression::Sorrow:
            p.dy = 0.02 * n / 6;
            // Dividing by 5.0 avoids integer division: the six frames give 0, 0.2, 0.4, 0.6, 0.8
            // and 1.
            p.tear = (n - 1) / 5.0;
            p.squash = 0.03;
            break;
        case Expression::Wink: {
            static const double close[6] = {0, 0.45, 1, 1, 0.5, 0};
            p.winkClose = close[n - 1];
            p.k = 1;
            break;
        }
        default: break;
    }
    return p;
}

const char* expressionName(Expression e) {
    switch (e) {
        case Expression::Angry: return "Angry";
        case Expression::Smile: return "Smile";
        case Expression::Sorrow: return "Sorrow";
        case Expression::Wink: return "Wink";
        default: return "";
    }
}

const char* animalFolder(int colour) {
    // The order must match the switch in drawAnimal and the table in animalFrameName, as the same
    // colour index selects from all three. An index out of range takes the nearest entry.
    static const char* names[6] = {"Bird", "Dolphin", "Duck", "Crocodile", "Rabbit", "Pig"};
    return names[std::clamp(colour, 0, 5)];
}

const char* animalFrameName(int colour) {
    static const char* names[6] = {"xiaoniao.png", "haitun.png", "yazi.png", "eyu.png", "tuzi.png", "xiaozhu.png"};
    return names[std::clamp(colour, 0, 5)];
}

void drawAnimal(cairo_t* cr, int colour, double cx, double cy, double size, const FacePose& pose) {
    // Half the size is one unit, so size must be above zero: it is divided by below, and cairo
    // cannot work with a zero scale.
    double u = size / 2;
    cairo_save(cr);
    // long ears and crests must stay inside the frame: those animals are drawn a little smaller
    int kind = std::clamp(colour, 0, 5);
    // At rest the rabbit's ears reach about y = -1.19, outside the unit square. Scaled by 0.84
    // that becomes -1.0, and the shift of 0.12 brings it down to -0.88.
    double fit = kind == 4 ? 0.84 : kind == 0 ? 0.9 : kind == 1 ? 0.94 : 0.96;
    double shift = kind == 4 ? 0.12 : kind == 0 ? 0.07 : 0.0;
    // The move comes before the scaling, so dx, dy and shift count in plain half sizes and are not
    // reduced by fit or squash.
    cairo_translate(cr, cx + pose.dx * u, cy + (pose.dy + shift) * u);
    cairo_scale(cr, u * fit * (1 + pose.squash), u * fit * (1 - pose.squash));
    // The width is 4 percent of the size but at least 1.8, a floor that applies below size 45.
    // Dividing by u converts it to unit coordinates: size 100 gives 4 / 50 = 0.08. The scaling
    // above then multiplies it back, reduced by fit.
    Ctx c{cr, std::max(1.8, size * 0.04) / u};
    Rgb col = animalColour(colour);
    if (pose.expr == Expression::Angry) col = mix(col, hex(0xff3020), 0.25 * pose.k);
    switch (std::clamp(colour, 0, 5)) {
        case 0: bird(c, col, pose); break;
        case 1: dolphin(c, col, pose); break;
        case 2: duck(c, col, pose); break;
        case 3: crocodile(c, col, pose); break;
        case 4: rabbit(c, col, pose); break;
        default: pig(c, col, pose); break;
    }
    cairo_restore(cr);
}

}  // namespace art
