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

void ribbon(cairo_t* cr, double cx, double cy, double w, double h, Rgb col, const std::string& text) {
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

void roundButton(cairo_t* cr, double w, double h, Rgb col, int symbol, bool dim = false) {
    Rgb c = dim ? mix(col, hex(0x9098a8), 0.6) : col;
    drawRoundButton(cr, w / 2, h / 2, w / 2 - 2, c);
    double s = w * 0.24;
    switch (symbol) {
        case 0: symbolHome(cr, w / 2, h / 2, s); break;
        case 1: symbolNext(cr, w / 2, h / 2, s); break;
        case 2: symbolReplay(cr, w / 2, h / 2, s); break;
        default: symbolPlay(cr, w / 2 + s * 0.1, h / 2, s); break;
    }
}

void textLines(cairo_t* cr, const std::vector<std::string>& lines, double x, double y, double size, double maxW) {
    for (size_t i = 0; i < lines.size(); ++i) {
        double tw = std::min(maxW, textWidth(cr, lines[i], FontKind::Body, size));
        drawText(cr, lines[i], FontKind::Body, size, x + tw / 2, y + i * size * 1.3, kInk, 0, maxW, kInk);
    }
}

// A hint card: the element on the left, its name and a two-line explanation on the right.
void hintCard(cairo_t* cr, double w, double h, const std::string& title, const std::vector<std::string>& lines,
              const DrawFn& element) {
    pathRoundRect(cr, 2, 2, w - 4, h - 4, 16);
    softFill(cr, hex(0xfffbef), 0, h, 2.5, 0.3, 0.05);
    pathRoundRect(cr, 10, 10, 100, h - 20, 12);
    softFill(cr, hex(0xbfe4ff), 10, h - 10, 2, 0.4, 0.1);
    cairo_save(cr);
    cairo_translate(cr, 10, 10);
    element(cr, 100, h - 20);
    cairo_restore(cr);
    drawText(cr, title, FontKind::Title, 22, 118 + (w - 128) / 2, 32, hex(0xff8a2a), 2.5, w - 130);
    textLines(cr, lines, 120, 66, 15, w - 130);
}

struct Hint {
    const char* name;
    const char* title;
    std::vector<std::string> lines;
    int element;  // which picture to draw
};

void hintElement(cairo_t* cr, double w, double h, int element) {
    double cx = w / 2, cy = h / 2, r = 30;
    switch (element) {
        case 0:  // clean-up prop, nothing to blow away
            drawPropIcon(cr, 3, cx, cy, 34);
            break;
        case 1: drawNeedleBall(cr, cx, cy, r, 1.0); break;
        case 2:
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
            drawTimeBomb(cr, cx - 18, cy - 22, 18, 2);
            drawSwirl(cr, cx + 18, cy - 22, 18, 0);
            drawFrozenBall(cr, cx - 18, cy + 18, 18, 0.2);
            drawNeedleBall(cr, cx + 18, cy + 18, 18, 1.0);
            break;
    }
}

void victoryBg(cairo_t* cr, double w, double h) {
    drawPanel(cr, 0, 40, w, h - 40, kPanelBody, hex(0x4a9af0), 36);
    ribbon(cr, w / 2, 150, 330, 58, hex(0xff6a5a), "Level Clear!");
    // score and coin rows: labels left of the numbers that start at dialog x 23
    drawText(cr, "Score", FontKind::Title, 24, w / 2 - 60, 303, hex(0x3a5fa8), 0, 110);
    drawCoin(cr, w / 2 - 30, 354, 16);
    drawText(cr, "+", FontKind::Title, 24, w / 2 - 2, 354, hex(0xe0901a), 0);
    pathRoundRect(cr, 44, 225, w - 88, 60, 18);
    setRgb(cr, hex(0xe8dcc0), 0.7);
    cairo_fill(cr);
}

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
    ribbon(cr, w / 2, 40, 240, 52, hex(0x4a8af0), "Pause");
}

// The failure title drops in and then wobbles and sags over 22 frames.
void failureWord(cairo_t* cr, double w, double h, int n) {
    double t = (n - 1) / 21.0;
    double wob = std::sin(t * M_PI * 4) * (1 - t) * 0.12;
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, wob);
    double sc = 1 + 0.15 * std::sin(t * M_PI) * (n < 8 ? 1 : 0.3);
    cairo_scale(cr, sc, 1 / sc);
    drawText(cr, "Oh no!", FontKind::Title, 70, 3, 5, kInk, 7, w * 0.85, kInk);
    drawTextGradient(cr, "Oh no!", FontKind::Title, 70, 0, 0, hex(0xd8c8ff), hex(0x7a5ad8), 5, w * 0.85);
    cairo_restore(cr);
    if (n > 10) {  // a sweat drop slides down
        double dy = (n - 10) * 3.0;
        pathEllipse(cr, w * 0.9, 22 + dy, 7, 10);
        flatFill(cr, hex(0x8ad0ff), 0.9, 2);
    }
}

}  // namespace

void addDialogFrames(Sheet& s) {
    s.add("dialog_back.png", 300, 220, [](cairo_t* cr, double w, double h) {
        pathRoundRect(cr, 4, 4, w - 8, h - 8, 22);
        softFill(cr, hex(0x4a9af0), 0, h, 3.5, 0.3, 0.25);
        drawText(cr, "New!", FontKind::Title, 18, 40, 17, {1, 1, 1}, 2.5);
    });
    static const std::vector<Hint> hints = {
        {"dialog_0_1.png", "All clear!", {"No clouds to blow", "away right now."}, 0},
        {"dialog_1_1.png", "Needle ball", {"Pops any bubble shot", "next to it. Aim away!"}, 1},
        {"dialog_1_2.png", "Cobweb", {"A web just wobbles.", "Match the animal in it."}, 2},
        {"dialog_1_3.png", "Cracked ice", {"Match it once to thaw,", "then match it again."}, 3},
        {"dialog_1_4.png", "Poison ball", {"Matches no colour.", "Drop it from below!"}, 4},
        {"dialog_2_1.png", "Frozen ball", {"Freezes bubbles that", "land next to it."}, 5},
        {"dialog_3_1.png", "Swirl", {"Swallows every shot", "that lands next to it."}, 6},
        {"dialog_4_1.png", "Time bomb", {"Clear it before its", "clock reaches zero!"}, 7},
        {"dialog_5_1.png", "All at once!", {"Every special is here.", "Use your props well."}, 8},
    };
    for (const Hint& hnt : hints)
        s.add(hnt.name, 274, 160, [hnt](cairo_t* cr, double w, double h) {
            int el = hnt.element;
            hintCard(cr, w, h, hnt.title, hnt.lines, [el](cairo_t* c, double ew, double eh) { hintElement(c, ew, eh, el); });
        });
    s.add("victory_bg.png", 440, 560, victoryBg);
    s.add("rescue_failure_bg.png", 440, 480, failureBg);
    s.add("pause_bg.png", 420, 260, pauseBg);
    s.add("return_room_normal.png", 96, 96, [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(0xf0a030), 0); });
    s.add("next_level_normal.png", 96, 96, [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(0x4cc060), 1); });
    s.add("agame_normal.png", 96, 96, [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(0x4a8af0), 2); });
    s.add("dlg_pause_normal.png", 96, 96, [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(0x4cc060), 3); });
    s.add("return_room_gray.png", 96, 96, [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(0xf0a030), 0, true); });
    s.add("return_room_select.png", 96, 96, [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(0xf0a030), 0); });
    s.add("again_gray.png", 96, 96, [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(0x4a8af0), 2, true); });
    s.add("again_select.png", 96, 96, [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(0x4a8af0), 2); });
    s.add("level_dash.png", 28, 12, [](cairo_t* cr, double w, double h) {
        pathRoundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
        softFill(cr, {1, 1, 1}, 0, h, 2);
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
