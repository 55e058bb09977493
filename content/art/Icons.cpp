// Prop icons and button symbols: white symbols with an ink outline on coloured discs.
#include "Icons.h"
#include "Specials.h"

#include <cmath>

namespace art {

namespace {
// Draws icons straight onto a cairo context, with geometry given as fractions of a radius or size
// so that one picture serves any scale. The prop painter lays down a coloured disc and then picks
// a symbol by number, while the symbol functions draw no disc of their own. White shapes are built
// as a path and handed to the stroke or fill helper, which adds the ink rim; parts in other
// colours are painted in place. The context is the shared state: line width, caps and colour set
// by one call stay in force until another call changes them.
const Rgb kWhite = {1, 1, 1};

void strokeSymbol(cairo_t* cr, double width) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, width * 1.9);
    // The path has to survive this pass, because the white stroke below follows the same line and
    // then uses it up.
    cairo_stroke_preserve(cr);
    setRgb(cr, kWhite);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}
void fillSymbol(cairo_t* cr, double ow) { flatFill(cr, kWhite, 1, ow); }
}  // namespace

// Entry 0 is the grey fallback, so prop 0 and numbers outside 1 to 8 give 0x888888 instead of
// reading past the table.
Rgb propColour(int prop) {
    static const uint32_t c[9] = {0x888888, 0x2fb8b0, 0xf06a9a, 0x6ac0f0, 0x4cc060, 0xf05a4a, 0xf8c030, 0x4a8af0, 0xf09a30};
    return hex(c[(prop >= 0 && prop <= 8) ? prop : 0]);
}

// The inner radius is half the outer one. The outline is a tenth of r but at least 1.5, so r = 30
// gets 3 while r = 10 still gets a visible 1.5. An unlit star is grey and has no gloss.
void drawStarShape(cairo_t* cr, double cx, double cy, double r, bool lit, double rot) {
    pathStar(cr, cx, cy, r, r * 0.5, 5, rot);
    if (lit) softFill(cr, hex(0xffd23a), cy - r, cy + r, std::max(1.5, r * 0.1), 0.45, 0.2);
    else softFill(cr, hex(0x8a8aa0), cy - r, cy + r, std::max(1.5, r * 0.1), 0.3, 0.2);
    if (lit) gloss(cr, cx - r * 0.15, cy - r * 0.3, r * 0.3, r * 0.15, 0.7);
}

// Works from the outside in: disc, engraved ring at 0.68 r, then a lit star of radius 0.42 r. The
// ring's stroke reaches inward to about 0.63 r, so the star stays clear of it.
void drawCoin(cairo_t* cr, double cx, double cy, double r) {
    pathCircle(cr, cx, cy, r);
    softFillRadial(cr, hex(0xffc02a), cx, cy, r, std::max(1.5, r * 0.1));
    pathCircle(cr, cx, cy, r * 0.68);
    setRgb(cr, hex(0xe0901a));
    cairo_set_line_width(cr, std::max(1.0, r * 0.1));
    cairo_stroke(cr);
    drawStarShape(cr, cx, cy, r * 0.42, true);
}

// A six-corner zigzag around (cx, cy). It fills the full h but only 0.8 w, since its side corners
// lie at ±0.4 w; callers who fit it into a box have to allow for that.
void drawLightningBolt(cairo_t* cr, double cx, double cy, double w, double h, Rgb fill) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + w * 0.15, cy - h * 0.5);
    cairo_line_to(cr, cx - w * 0.4, cy + h * 0.08);
    cairo_line_to(cr, cx - w * 0.02, cy + h * 0.08);
    cairo_line_to(cr, cx - w * 0.15, cy + h * 0.5);
    cairo_line_to(cr, cx + w * 0.4, cy - h * 0.1);
    cairo_line_to(cr, cx + w * 0.02, cy - h * 0.1);
    cairo_close_path(cr);
    flatFill(cr, fill, 1, std::max(1.5, w * 0.07));
}

// The disc goes down first and the symbol on top. A number without a case leaves a bare grey disc,
// because propColour falls back to entry 0 and the switch draws nothing.
void drawPropIcon(cairo_t* cr, int prop, double cx, double cy, double r) {
    drawRoundButton(cr, cx, cy, r, propColour(prop));
    // Symbol half-size, line width and outline width all follow r: r = 60 gives s = 33, lw = 7.8
    // and ow = 4.2. The minimums keep lines visible on small icons; lw stops shrinking below r of
    // about 15.
    double s = r * 0.55, lw = std::max(2.0, r * 0.13), ow = std::max(1.5, r * 0.07);
    switch (prop) {
        case 1: {  // time stop: a clock with a pause bar
            pathCircle(cr, cx, cy, s);
            flatFill(cr, kWhite, 1, ow);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx, cy - s * 0.7);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + s * 0.5, cy);
            setRgb(cr, kInk);
            cairo_set_line_width(cr, lw * 0.7);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            break;
        }
        case 2: {  // recovery: a double up arrow pushing the board back
            for (int i = 0; i < 2; ++i) {
                // i = 0 puts the lower chevron between cy + 0.7 s and cy, and i = 1 the upper one
                // between cy and cy - 0.7 s, so the pair is centred. Each is stroked by itself,
                // lower first.
                double y = cy + s * 0.35 - i * s * 0.7;
                cairo_new_path(cr);
                cairo_move_to(cr, cx - s * 0.7, y + s * 0.35);
                cairo_line_to(cr, cx, y - s * 0.35);
                cairo_line_to(cr, cx + s * 0.7, y + s * 0.35);
                strokeSymbol(cr, lw);
            }
            break;
        }
        case 3: {  // clean-up: gusts of wind
            for (int i = 0; i < 3; ++i) {
                // The comparison counts as 0 or 1, so the lines are 1.4 s, 1.1 s and 1.4 s long
                // and the middle gust is the short one.
                double y = cy - s * 0.55 + i * s * 0.55, len = s * (1.4 - 0.3 * (i == 1));
                cairo_new_path(cr);
                cairo_move_to(cr, cx - s * 0.9, y);
                cairo_line_to(cr, cx - s * 0.9 + len, y);
                // The centre sits 0.2 s above the line's end and the arc starts at π/2, which
                // points down in cairo, so the curl begins exactly where the line stops. It then
                // sweeps 1.6 π, or 288 degrees.
                cairo_arc(cr, cx - s * 0.9 + len, y - s * 0.2, s * 0.2, M_PI / 2, M_PI * 2.1);
                strokeSymbol(cr, lw * 0.75);
            }
            break;
        }
        case 4: {  // through shot: an arrow piercing a bubble
            pathCircle(cr, cx, cy + s * 0.1, s * 0.55);
            // Half-transparent white lets the disc's colour through; the arrow is stroked
            // afterwards so it stays solid over the bubble.
            setRgb(cr, {1, 1, 1}, 0.5);
            cairo_fill(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, cx, cy + s * 0.95);
            cairo_line_to(cr, cx, cy - s * 0.8);
            strokeSymbol(cr, lw);
            cairo_new_path(cr);
            cairo_move_to(cr, cx - s * 0.45, cy - s * 0.35);
            cairo_line_to(cr, cx, cy - s * 0.9);
            cairo_line_to(cr, cx + s * 0.45, cy - s * 0.35);
            strokeSymbol(cr, lw);
            break;
        }
        case 5:  // bomb shot
            drawTimeBomb(cr, cx, cy, s * 1.15, 1);
            break;
        case 6:  // chain: lightning
            drawLightningBolt(cr, cx, cy, s * 1.3, s * 1.8, hex(0xfff27a));
            break;
        case 7: {  // cross: a row and a column band
            // Both bands belong to one path, so the ink of both is laid before the white of
            // either. Stroking them one after the other would leave ink lines across the middle.
            cairo_new_path(cr);
            cairo_move_to(cr, cx - s * 0.85, cy);
            cairo_line_to(cr, cx + s * 0.85, cy);
            cairo_move_to(cr, cx, cy - s * 0.85);
            cairo_line_to(cr, cx, cy + s * 0.85);
            strokeSymbol(cr, lw * 1.3);
            pathStar(cr, cx, cy, s * 0.35, s * 0.15, 4, 45);
            flatFill(cr, hex(0xfff27a), 1, ow * 0.6);
            break;
        }
        case 8: {  // giant bubble
            drawBubbleShell(cr, cx, cy, s * 0.95);
            pathCircle(cr, cx, cy, s * 0.95);
            setRgb(cr, kInk, 0.8);
            cairo_set_line_width(cr, ow);
            cairo_stroke(cr);
            drawText(cr, "+", FontKind::Title, s * 1.3, cx, cy, kWhite, ow);
            break;
        }
        default: break;
    }
}

void symbolHome(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s, cy - s * 0.05);
    cairo_line_to(cr, cx, cy - s * 0.9);
    cairo_line_to(cr, cx + s, cy - s * 0.05);
    // The eaves overhang the walls by 0.3 s on each side. The outline then runs down, around a
    // doorway 0.4 s wide and 0.5 s high, and back up, so the door is a notch in the shape and
    // shows the background.
    cairo_line_to(cr, cx + s * 0.7, cy - s * 0.05);
    cairo_line_to(cr, cx + s * 0.7, cy + s * 0.8);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.8);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.8);
    cairo_line_to(cr, cx - s * 0.7, cy + s * 0.8);
    cairo_line_to(cr, cx - s * 0.7, cy - s * 0.05);
    cairo_close_path(cr);
    fillSymbol(cr, std::max(2.0, s * 0.14));
}

void symbolReplay(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    // Sweeps 1.8 π, or 324 degrees, from -63 to 261 degrees, which leaves a 36 degree gap near the
    // top for the arrowhead.
    cairo_arc(cr, cx, cy, s * 0.7, -M_PI * 0.35, M_PI * 1.45);
    strokeSymbol(cr, s * 0.26);
    // The start point of the ring, found from the same angle and radius as the arc above. Changing
    // either there without changing it here would detach the arrowhead.
    double a = -M_PI * 0.35, ex = cx + std::cos(a) * s * 0.7, ey = cy + std::sin(a) * s * 0.7;
    cairo_new_path(cr);
    cairo_move_to(cr, ex + s * 0.45, ey - s * 0.05);
    cairo_line_to(cr, ex - s * 0.05, ey - s * 0.5);
    cairo_line_to(cr, ex - s * 0.15, ey + s * 0.25);
    cairo_close_path(cr);
    fillSymbol(cr, std::max(2.0, s * 0.12));
}

void symbolPlay(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.5, cy - s * 0.75);
    cairo_line_to(cr, cx + s * 0.75, cy);
    cairo_line_to(cr, cx - s * 0.5, cy + s * 0.75);
    cairo_close_path(cr);
    fillSymbol(cr, std::max(2.0, s * 0.14));
}

void symbolNext(cairo_t* cr, double cx, double cy, double s) {
    // Shifted left and shrunk, the triangle ends at about cx + 0.49 s, just short of the bar that
    // starts at cx + 0.55 s.
    symbolPlay(cr, cx - s * 0.15, cy, s * 0.85);
    pathRoundRect(cr, cx + s * 0.55, cy - s * 0.65, s * 0.28, s * 1.3, s * 0.08);
    fillSymbol(cr, std::max(2.0, s * 0.12));
}

void symbolPause(cairo_t* cr, double cx, double cy, double s) {
    // Both bars are added to one path and filled together. They cover 0.18 s to 0.6 s on either
    // side of cx, so the symbol is symmetric.
    pathRoundRect(cr, cx - s * 0.6, cy - s * 0.7, s * 0.42, s * 1.4, s * 0.12);
    pathRoundRect(cr, cx + s * 0.18, cy - s * 0.7, s * 0.42, s * 1.4, s * 0.12);
    fillSymbol(cr, std::max(2.0, s * 0.12));
}

void symbolBack(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.8, cy);
    cairo_line_to(cr, cx - s * 0.1, cy - s * 0.7);
    cairo_line_to(cr, cx - s * 0.1, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.8, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.8, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.7);
    cairo_close_path(cr);
    fillSymbol(cr, std::max(2.0, s * 0.12));
}

void symbolSpeaker(cairo_t* cr, double cx, double cy, double s, bool on) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.85, cy - s * 0.3);
    cairo_line_to(cr, cx - s * 0.45, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.05, cy - s * 0.75);
    cairo_line_to(cr, cx + s * 0.05, cy + s * 0.75);
    cairo_line_to(cr, cx - s * 0.45, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.85, cy + s * 0.3);
    cairo_close_path(cr);
    fillSymbol(cr, std::max(2.0, s * 0.12));
    if (on) {
        for (int i = 1; i <= 2; ++i) {
            cairo_new_path(cr);
            // Two waves of radius 0.35 s and 0.7 s, each a quarter circle opening to the right,
            // share a centre on the mouth of the cone.
            cairo_arc(cr, cx + s * 0.05, cy, s * 0.35 * i, -M_PI / 4, M_PI / 4);
            strokeSymbol(cr, s * 0.16);
        }
    } else {
        symbolCrossMark(cr, cx + s * 0.55, cy, s * 0.35);
    }
}

void symbolNote(cairo_t* cr, double cx, double cy, double s, bool on) {
    pathEllipse(cr, cx - s * 0.45, cy + s * 0.5, s * 0.3, s * 0.22);
    pathEllipse(cr, cx + s * 0.45, cy + s * 0.35, s * 0.3, s * 0.22);
    fillSymbol(cr, std::max(2.0, s * 0.12));
    cairo_new_path(cr);
    // Stem, beam and second stem are one line, which gives rounded corners at the beam. Each stem
    // stands 0.03 s inside the right edge of its note head, so they join without a gap.
    cairo_move_to(cr, cx - s * 0.18, cy + s * 0.5);
    cairo_line_to(cr, cx - s * 0.18, cy - s * 0.65);
    cairo_line_to(cr, cx + s * 0.72, cy - s * 0.8);
    cairo_line_to(cr, cx + s * 0.72, cy + s * 0.35);
    strokeSymbol(cr, s * 0.16);
    if (!on) {
        // The slash is stroked by hand because strokeSymbol would finish in white; here the ink
        // goes underneath and red on top.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - s * 0.9, cy - s * 0.9);
        cairo_line_to(cr, cx + s * 0.9, cy + s * 0.9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setRgb(cr, kInk);
        cairo_set_line_width(cr, s * 0.3);
        cairo_stroke_preserve(cr);
        setRgb(cr, hex(0xf04a3a));
        cairo_set_line_width(cr, s * 0.16);
        cairo_stroke(cr);
    }
}

void symbolLock(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    // The shackle comes before the body: its legs run down to cy + 0.1 s, and the body starting at
    // cy - 0.1 s hides their ends.
    cairo_arc(cr, cx, cy - s * 0.2, s * 0.45, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + s * 0.45, cy + s * 0.1);
    cairo_move_to(cr, cx - s * 0.45, cy + s * 0.1);
    cairo_line_to(cr, cx - s * 0.45, cy - s * 0.2);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, s * 0.34);
    cairo_stroke_preserve(cr);
    setRgb(cr, hex(0xc8ccd8));
    cairo_set_line_width(cr, s * 0.2);
    cairo_stroke(cr);
    pathRoundRect(cr, cx - s * 0.7, cy - s * 0.1, s * 1.4, s * 1.0, s * 0.18);
    softFill(cr, hex(0xffc83a), cy - s * 0.1, cy + s * 0.9, std::max(2.0, s * 0.1));
    pathCircle(cr, cx, cy + s * 0.3, s * 0.14);
    setRgb(cr, kInk);
    cairo_fill(cr);
    cairo_move_to(cr, cx, cy + s * 0.3);
    cairo_line_to(cr, cx, cy + s * 0.6);
    cairo_set_line_width(cr, s * 0.12);
    cairo_stroke(cr);
}

void symbolTick(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.7, cy);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.5);
    cairo_line_to(cr, cx + s * 0.75, cy - s * 0.55);
    strokeSymbol(cr, s * 0.3);
}

// Both diagonals share one path so that no ink line cuts through the centre. The arms reach 0.6 s
// from the centre before the line width is added.
void symbolCrossMark(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.6, cy - s * 0.6);
    cairo_line_to(cr, cx + s * 0.6, cy + s * 0.6);
    cairo_move_to(cr, cx + s * 0.6, cy - s * 0.6);
    cairo_line_to(cr, cx - s * 0.6, cy + s * 0.6);
    strokeSymbol(cr, s * 0.3);
}

}  // namespace art
