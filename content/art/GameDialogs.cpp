// Dialog pictures: panels sized to the positions the dialogs place their buttons, stars and
// numbers at, round buttons with symbols, and the hint cards explaining each new element.
#include "GameDialogs.h"

#include "Animals.h"
#include "Icons.h"
#include "Specials.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace art {

namespace {

const Rgb kPanelBody = {1.0, 0.97, 0.88};
// The hint card and the picture on it (the scene sets the picture 13 px in, 29.5 px up).
constexpr double kHintBackW = 136, kHintBackH = 206, kHintW = 110, kHintH = 150;

// Draws the tails first so that the plate covers their inner ends. The w given is not the full
// width: the plate takes 0.9 of it, while the tails reach 0.58 of it on each side. A w of 330
// therefore spans about 383 pixels plus the outline.
void ribbon(cairo_t* cr, double cx, double cy, double w, double h, Rgb col, const std::string& text) {
    // The sign s mirrors one tail to the left and right; the point at 0.52, between two at 0.58,
    // cuts the notch.
    for (int s = -1; s <= 1; s += 2) {  // folded tails
        cairo_new_path(cr);
        cairo_move_to(cr, cx + s * w * 0.42, cy - h * 0.3);
        cairo_line_to(cr, cx + s * w * 0.58, cy - h * 0.2);
        cairo_line_to(cr, cx + s * w * 0.52, cy + h * 0.25);
        cairo_line_to(cr, cx + s * w * 0.58, cy + h * 0.7);
        cairo_line_to(cr, cx + s * w * 0.38, cy + h * 0.6);
        cairo_close_path(cr);
        softFill(cr, darken(col, 0.2), cy - h, cy + h, 3);
    }
    pathRoundRect(cr, cx - w * 0.45, cy - h / 2, w * 0.9, h, h * 0.2);
    softFill(cr, col, cy - h / 2, cy + h / 2, 3);
    drawText(cr, text, FontKind::Title, h * 0.62, cx, cy, {1, 1, 1}, h * 0.06, w * 0.8);
}

void roundButton(cairo_t* cr, double w, double h, Rgb col, int symbol) {
    drawRoundButton(cr, w / 2, h / 2, w / 2 - 2, col);
    double s = w * 0.24;
    switch (symbol) {
        case 0: symbolHome(cr, w / 2, h / 2, s); break;
        case 1: symbolNext(cr, w / 2, h / 2, s); break;
        case 2: symbolReplay(cr, w / 2, h / 2, s); break;
        default: symbolPlay(cr, w / 2 + s * 0.1, h / 2, s); break;
    }
}

// A hint card, upright so the card leaves the launcher beside it free: the element in a sky
// box on top, its name, and a three-line explanation below, centred.
void hintCard(cairo_t* cr, double w, double h, const std::string& title, const std::vector<std::string>& lines,
              const DrawFn& element) {
    pathRoundRect(cr, 2, 2, w - 4, h - 4, 14);
    softFill(cr, hex(0xfffbef), 0, h, 2.5, 0.3, 0.05);
    const double boxX = 8, boxY = 7, boxW = w - 16, boxH = 62;
    pathRoundRect(cr, boxX, boxY, boxW, boxH, 10);
    softFill(cr, hex(0xbfe4ff), boxY, boxY + boxH, 2, 0.4, 0.1);
    cairo_save(cr);
    cairo_translate(cr, boxX + boxW / 2, boxY + boxH / 2);
    cairo_scale(cr, 0.72, 0.72);
    cairo_translate(cr, -50, -40);
    element(cr, 100, 80);
    cairo_restore(cr);
    drawText(cr, title, FontKind::Title, 16, w / 2, boxY + boxH + 14, hex(0xff8a2a), 2, w - 10);
    const double size = 11.5;
    for (size_t i = 0; i < lines.size(); ++i)
        drawText(cr, lines[i], FontKind::Body, size, w / 2, boxY + boxH + 34 + i * size * 1.3, kInk, 0, w - 10, kInk);
}

// Ties a card's file name and texts to a picture number, which must match a case in hintElement.
struct Hint {
    const char* name;
    const char* title;
    std::vector<std::string> lines;
    int element;  // which picture to draw
};

// Numbers 0 to 7 each pick one picture, and any other number, such as the 8 of the last card,
// gives the group of four. The picture is centred in the box, at (50, 70) for 100 by 140.
void hintElement(cairo_t* cr, double w, double h, int element) {
    double cx = w / 2, cy = h / 2, r = 30;
    switch (element) {
        case 0:  // clean-up prop, nothing to blow away
            drawPropIcon(cr, 3, cx, cy, 34);
            break;
        case 1: drawNeedleBall(cr, cx, cy, r, 1.0); break;
        case 2:
            // Order matters here: the shell goes over the animal and the web over both.
            drawAnimal(cr, 3, cx, cy, 54);
            drawBubbleShell(cr, cx, cy, 28);
            drawCobweb(cr, cx, cy, 28);
            break;
        case 3:
            drawAnimal(cr, 1, cx, cy, 54);
            drawCrackedIce(cr, cx, cy, 28);
            break;
        case 4: drawPoisonBall(cr, cx, cy, r); break;
        case 5: drawFrozenBall(cr, cx, cy, r, 0.3); break;
        case 6: drawSwirl(cr, cx, cy, r, 0.1); break;
        case 7: drawTimeBomb(cr, cx, cy, r, 1); break;
        default:
            // The offsets of 18 put the two columns 36 pixels apart, twice the 18 passed as each
            // item's size. The rows are 40 apart.
            drawTimeBomb(cr, cx - 18, cy - 22, 18, 2);
            drawSwirl(cr, cx + 18, cy - 22, 18, 0);
            drawFrozenBall(cr, cx - 18, cy + 18, 18, 0.2);
            drawNeedleBall(cr, cx + 18, cy + 18, 18, 1.0);
            break;
    }
}

// The hint's card: a narrow blue plate (the scene centres it at (160, 182), and at 136 wide
// it ends left of the launcher and its next bubble) whose top band, above the hint picture
// (set 29.5 px above the bottom edge), carries a "New!" tag drawn wholly inside the border.
void hintBack(cairo_t* cr, double w, double h) {
    pathRoundRect(cr, 3, 3, w - 6, h - 6, 18);
    softFill(cr, hex(0x4a9af0), 0, h, 3, 0.3, 0.25);
    const double tagX = 14, tagY = 6, tagW = 54, tagH = 17;
    pathRoundRect(cr, tagX, tagY, tagW, tagH, tagH / 2);
    softFill(cr, hex(0xff6a5a), tagY, tagY + tagH, 2, 0.35, 0.2);
    drawText(cr, "New!", FontKind::Title, 13, tagX + tagW / 2, tagY + tagH / 2, {1, 1, 1}, 2, tagW - 10);
}

// The score, coin and level values are not part of this picture; just their labels and backing
// are. A dialog position y becomes c - y here, so the score row at -23 is drawn at c + 23.
void victoryBg(cairo_t* cr, double w, double h) {
    // rows in picture pixels (the dialog's origin is the centre, y up): level number at
    // y 25, score at -23, coins at -74, buttons at -135; the stars overlap the top edge
    const double c = h / 2;
    // The top 40 pixels stay clear for the stars. Rows are still counted from the middle of the
    // whole picture, not of the panel.
    drawPanel(cr, 0, 40, w, h - 40, kPanelBody, hex(0x4a9af0), 36);
    ribbon(cr, w / 2, c - 100, 330, 58, hex(0xff6a5a), "Level Clear!");
    drawText(cr, "Score", FontKind::Title, 24, w / 2 - 60, c + 23, hex(0x3a5fa8), 0, 110);
    drawCoin(cr, w / 2 - 30, c + 74, 16);
    drawText(cr, "+", FontKind::Title, 24, w / 2 - 2, c + 74, hex(0xe0901a), 0);
    // The strip runs from c - 55 to c + 5, so its middle is c - 25, the level number's row.
    pathRoundRect(cr, 44, c - 55, w - 88, 60, 18);
    setRgb(cr, hex(0xe8dcc0), 0.7);
    cairo_fill(cr);
}

// One sorrow pose serves all three animals. The middle one is larger and set higher, and its
// square overlaps its neighbours' by 5 pixels, so the drawing order decides what lies in front.
void failureBg(cairo_t* cr, double w, double h) {
    drawPanel(cr, 0, 30, w, h - 30, kPanelBody, hex(0x8a7ad0), 36);
    FacePose sad = expressionFrame(Expression::Sorrow, 5);
    drawAnimal(cr, 0, w / 2 - 80, 230, 80, sad);
    drawAnimal(cr, 4, w / 2, 215, 90, sad);
    drawAnimal(cr, 5, w / 2 + 80, 230, 80, sad);
    drawText(cr, "Try again?", FontKind::Body, 24, w / 2, 300, hex(0x5a4a90), 0);
}

void pauseBg(cairo_t* cr, double w, double h) {
    drawPanel(cr, 0, 20, w, h - 20, kPanelBody, hex(0x4ab8a0), 30);
    // The ribbon's plate spans 14 to 66, so it straddles the panel's top edge at 20.
    ribbon(cr, w / 2, 40, 240, 52, hex(0x4a8af0), "Pause");
}

// The failure title drops in and then wobbles and sags over 22 frames.
void failureWord(cairo_t* cr, double w, double h, int n) {
    // Frames 1 to 22 map to t from 0 to 1. Both sines are 0 at the two ends, so the word starts
    // and finishes level and unstretched.
    double t = (n - 1) / 21.0;
    // Two full swings that fade out: frame 4 has t = 1/7 and turns about 0.10 radians.
    double wob = std::sin(t * M_PI * 4) * (1 - t) * 0.12;
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, wob);
    // The height is scaled by the inverse of the width, which keeps the area constant. From frame
    // 8 on, the stretch is cut to 30%, taking the width from about 1.12 to 1.04.
    double sc = 1 + 0.15 * std::sin(t * M_PI) * (n < 8 ? 1 : 0.3);
    cairo_scale(cr, sc, 1 / sc);
    drawText(cr, "Oh no!", FontKind::Title, 70, 3, 5, kInk, 7, w * 0.85, kInk);
    drawTextGradient(cr, "Oh no!", FontKind::Title, 70, 0, 0, hex(0xd8c8ff), hex(0x7a5ad8), 5, w * 0.85);
    cairo_restore(cr);
    // Drawn after the restore, so the drop doesn't turn or stretch with the word. It moves 3
    // pixels a frame, from y 25 in frame 11 to 58 in frame 22.
    if (n > 10) {  // a sweat drop slides down
        double dy = (n - 10) * 3.0;
        pathEllipse(cr, w * 0.9, 22 + dy, 7, 10);
        flatFill(cr, hex(0x8ad0ff), 0.9, 2);
    }
}

void starFrame(cairo_t* cr, double w, double h, double rot) { drawStarShape(cr, w / 2, h / 2 + 4, w / 2 - 4, true, rot); }

void digitsAt(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb top, Rgb bottom) {
    // Turns the left edge x into the centre that drawTextGradient expects, so numbers of different
    // lengths start at the same place.
    double tw = textWidth(cr, text, FontKind::Title, size);
    drawTextGradient(cr, text, FontKind::Title, size, x + tw / 2, y, top, bottom, size * 0.08);
}

}  // namespace

// Review picture: the three dialogs with their buttons, stars and numbers at the places the
// dialogs put them (dialog origin at each panel's centre, y up).
void drawDialogPreview(cairo_t* cr, double w, double h) {
    cairo_set_source_rgb(cr, 0.2, 0.22, 0.3);
    cairo_paint(cr);
    auto put = [cr](double ox, double oy, double x, double y, double pw, double ph, const DrawFn& fn) {
        cairo_save(cr);
        cairo_translate(cr, ox + x - pw / 2, oy - y - ph / 2);
        fn(cr, pw, ph);
        cairo_restore(cr);
    };
    double ox = 240, oy = 330;  // victory
    put(ox, oy, 0, 0, 440, 500, victoryBg);
    put(ox, oy, -115, 210, 110, 110, [](cairo_t* c, double pw, double ph) { starFrame(c, pw, ph, -100); });
    put(ox, oy, 4, 230, 130, 130, [](cairo_t* c, double pw, double ph) { starFrame(c, pw, ph, -90); });
    put(ox, oy, 122, 211, 110, 110, [](cairo_t* c, double pw, double ph) { starFrame(c, pw, ph, -80); });
    put(ox, oy, 0, 25, 12, 8, [](cairo_t* c, double pw, double ph) {
        pathRoundRect(c, 2, 2, pw - 4, ph - 4, (ph - 4) / 2);
        softFill(c, {1, 1, 1}, 0, ph, 2);
    });
    drawTextGradient(cr, "2", FontKind::Title, 30, ox - 35, oy - 25, {1, 1, 1}, hex(0xa8dcff), 2.5);
    drawTextGradient(cr, "13", FontKind::Title, 30, ox + 35, oy - 25, {1, 1, 1}, hex(0xa8dcff), 2.5);
    digitsAt(cr, "28450", ox + 23, oy + 23, 40, {1, 1, 1}, hex(0xbfe6ff));
    digitsAt(cr, "120", ox + 23, oy + 74, 34, hex(0xfff3a0), hex(0xffa020));
    put(ox, oy, -110, -135, 96, 96, [](cairo_t* c, double pw, double ph) { roundButton(c, pw, ph, hex(0xf0a030), 0); });
    put(ox, oy, 0, -135, 96, 96, [](cairo_t* c, double pw, double ph) { roundButton(c, pw, ph, hex(0x4cc060), 1); });
    put(ox, oy, 110, -135, 96, 96, [](cairo_t* c, double pw, double ph) { roundButton(c, pw, ph, hex(0x4a8af0), 2); });
    ox = 720, oy = 290;  // failure
    put(ox, oy, 0, 0, 440, 480, failureBg);
    put(ox, oy, 0, 150, 360, 110, [](cairo_t* c, double pw, double ph) { failureWord(c, pw, ph, 22); });
    put(ox, oy, -110, -120, 96, 96, [](cairo_t* c, double pw, double ph) { roundButton(c, pw, ph, hex(0xf0a030), 0); });
    put(ox, oy, 110, -120, 96, 96, [](cairo_t* c, double pw, double ph) { roundButton(c, pw, ph, hex(0x4a8af0), 2); });
    ox = 720, oy = 720;  // pause
    put(ox, oy, 0, 0, 420, 260, pauseBg);
    put(ox, oy, -110, -20, 82, 82, [](cairo_t* c, double pw, double ph) { roundButton(c, pw, ph, hex(0xf0a030), 0); });
    put(ox, oy, 110, -20, 82, 82, [](cairo_t* c, double pw, double ph) { roundButton(c, pw, ph, hex(0x4a8af0), 2); });
    put(ox, oy, 0, -20, 96, 96, [](cairo_t* c, double pw, double ph) { roundButton(c, pw, ph, hex(0x4cc060), 3); });
    // a hint on its card, as the scene shows it
    cairo_save(cr);
    cairo_translate(cr, 90, 660);
    hintBack(cr, kHintBackW, kHintBackH);
    cairo_translate(cr, 13, kHintBackH - 29.5 - kHintH);
    static const std::vector<std::string> lines = {"Pops any bubble", "shot next to it.", "Aim away!"};
    hintCard(cr, kHintW, kHintH, "Needle ball", lines, [](cairo_t* c, double ew, double eh) { hintElement(c, ew, eh, 1); });
    cairo_restore(cr);
}

void addDialogFrames(Sheet& s) {
    s.add("dialog_back.png", kHintBackW, kHintBackH, hintBack);
    static const std::vector<Hint> hints = {
        {"dialog_0_1.png", "All clear!", {"No clouds to", "blow away", "right now."}, 0},
        {"dialog_1_1.png", "Needle ball", {"Pops any bubble", "shot next to it.", "Aim away!"}, 1},
        {"dialog_1_2.png", "Cobweb", {"A web just", "wobbles. Match", "the animal in it."}, 2},
        {"dialog_1_3.png", "Cracked ice", {"Match it once", "to thaw, then", "match it again."}, 3},
        {"dialog_1_4.png", "Poison ball", {"Matches no", "colour. Drop it", "from below!"}, 4},
        {"dialog_2_1.png", "Frozen ball", {"Freezes the", "bubbles that land", "next to it."}, 5},
        {"dialog_3_1.png", "Swirl", {"Swallows every", "shot that lands", "next to it."}, 6},
        {"dialog_4_1.png", "Time bomb", {"Clear it before", "its clock", "reaches zero!"}, 7},
        {"dialog_5_1.png", "All at once!", {"Every special", "is here. Use", "your props well."}, 8},
    };
    for (const Hint& hnt : hints)
        s.add(hnt.name, kHintW, kHintH, [hnt](cairo_t* cr, double w, double h) {
            int el = hnt.element;
            hintCard(cr, w, h, hnt.title, hnt.lines, [el](cairo_t* c, double ew, double eh) { hintElement(c, ew, eh, el); });
        });
    s.add("victory_bg.png", 440, 500, victoryBg);
    s.add("rescue_failure_bg.png", 440, 480, failureBg);
    s.add("pause_bg.png", 420, 260, pauseBg);
    s.add("return_room_normal.png", 96, 96, [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(0xf0a030), 0); });
    s.add("next_level_normal.png", 96, 96, [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(0x4cc060), 1); });
    s.add("agame_normal.png", 96, 96, [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(0x4a8af0), 2); });
    s.add("dlg_pause_normal.png", 96, 96, [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(0x4cc060), 3); });
    // The failure dialog's buttons in their normal state are live buttons in full colour;
    // pressed, they light up.
    s.add("return_room_gray.png", 96, 96, [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(0xf0a030), 0); });
    s.add("return_room_select.png", 96, 96, [](cairo_t* cr, double w, double h) {
        roundButton(cr, w, h, lighten(hex(0xf0a030), 0.3), 0);
    });
    s.add("again_gray.png", 96, 96, [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(0x4a8af0), 2); });
    s.add("again_select.png", 96, 96, [](cairo_t* cr, double w, double h) {
        roundButton(cr, w, h, lighten(hex(0x4a8af0), 0.3), 2);
    });
    // short: the two-digit level to its right starts its ink 9 px from the middle
    s.add("level_dash.png", 12, 8, [](cairo_t* cr, double w, double h) {
        pathRoundRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
        softFill(cr, hex(0x4a82e0), 0, h, 1.5);
    });
    s.add("star_left.png", 110, 110, [](cairo_t* cr, double w, double h) { drawStarShape(cr, w / 2, h / 2 + 4, w / 2 - 4, true, -100); });
    s.add("star_center.png", 130, 130, [](cairo_t* cr, double w, double h) { drawStarShape(cr, w / 2, h / 2 + 5, w / 2 - 4, true); });
    s.add("star_right.png", 110, 110, [](cairo_t* cr, double w, double h) { drawStarShape(cr, w / 2, h / 2 + 4, w / 2 - 4, true, -80); });
    for (int n = 1; n <= 22; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "rescue_failure_word%04d.png", n);
        s.add(name, 360, 110, [n](cairo_t* cr, double w, double h) { failureWord(cr, w, h, n); });
    }
}

}  // namespace art
