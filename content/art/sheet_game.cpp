// Sheet "game/Game": the gameplay HUD, launcher surroundings, banners, prop icons, the score bar
// and (from GameDialogs.cpp) the dialogs and hint pictures; plus the aiming dot picture.
#include "Animals.h"
#include "GameDialogs.h"
#include "Icons.h"
#include "Launcher.h"
#include "Specials.h"
#include "Scenery.h"

#include <cmath>

namespace art {

namespace {

// The shot counter's plate. The frame is centred on y 110 but the count is drawn at y 115,
// so the pill fills the frame's upper 24 px (y 103..127) around the count, with a soft shade
// below it.
// The shots-left plate, left of the launcher: tall enough for the count at a size a player
// reads at a glance.
void hudPlate(cairo_t* cr, double w, double h) {
    const double top = 4, ph = h - 12;
    pathEllipse(cr, w / 2, top + ph + 2, w / 2 - 3, 4);
    setRgb(cr, {0.05, 0.08, 0.15}, 0.25);
    cairo_fill(cr);
    pathRoundRect(cr, 2, top, w - 4, ph, ph / 2);
    softFill(cr, hex(0x3a5fa8), top, top + ph, 2.5, 0.35, 0.25);
    pathRoundRect(cr, 7, top + 3, w - 14, ph * 0.28, ph * 0.14);
    setRgb(cr, {1, 1, 1}, 0.3);
    cairo_fill(cr);
}

// The "10 shots left" banner: a warm ribbon across the screen with folded ends, a light rim
// and a few sparkles, so the warning reads as an event rather than a dark band.
void leftTenBanner(cairo_t* cr, double w, double h) {
    const double top = h * 0.2, bottom = h * 0.8;
    for (int side = 0; side < 2; ++side) {  // the folded ends, behind the band
        const double x0 = side ? w : 0, dir = side ? -1 : 1;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, top + 12);
        cairo_line_to(cr, x0 + dir * 40, top + 12);
        cairo_line_to(cr, x0 + dir * 40, bottom + 12);
        cairo_line_to(cr, x0, bottom + 12);
        cairo_line_to(cr, x0 + dir * 16, (top + bottom) / 2 + 12);
        cairo_close_path(cr);
        softFill(cr, hex(0xb8381e), top, bottom + 12, 2.5, 0.2, 0.2);
    }
    pathRoundRect(cr, 24, top, w - 48, bottom - top, 10);
    softFill(cr, hex(0xf0602a), top, bottom, 3, 0.35, 0.25);
    pathRoundRect(cr, 34, top + 6, w - 68, 8, 4);
    setRgb(cr, {1, 1, 1}, 0.35);
    cairo_fill(cr);
    for (double x : {70.0, 470.0}) {
        pathStar(cr, x, (top + bottom) / 2, 14, 5, 5);
        setRgb(cr, hex(0xfff0a0));
        cairo_fill(cr);
    }
}

void upperCloud(cairo_t* cr, double w, double h) {
    // the HUD's top band: a soft cloud bank with a scalloped lower edge, holding the score
    // window (score right-aligned at x 214), the pause button and the star bar
    // equal scallops meeting in cusps: scallops of different depths would leave short
    // vertical steps between them that read as drips
    const int n = 8;
    const double r = w / n / 2, yc = h * 0.69;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.86, 0.92, 1, 1);
    // A second row of smaller puffs behind the cusps: without them the board's next row
    // shows through the gaps between the scallops as slivers of bubbles.
    for (int i = 0; i <= n; ++i) {
        pathCircle(cr, w * i / n, yc + r * 0.1, r * 0.72);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        setRgb(cr, hex(0x6b86b8), 0.6);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    cairo_pattern_destroy(p);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, h * 0.69);
    for (int i = n; i > 0; --i) cairo_arc(cr, w * (i - 0.5) / n, yc, r, 0, M_PI);
    cairo_close_path(cr);
    p = cairo_pattern_create_linear(0, 0, 0, h);
    // opaque: the board's top rows slide under the band and should not show through it
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.86, 0.92, 1, 1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setRgb(cr, hex(0x6b86b8), 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    pathRoundRect(cr, 96, 26, 134, 38, 19);
    softFill(cr, hex(0x3a5fa8), 26, 64, 2.5, 0.2, 0.3);
}

// The launcher's strip: the ark's deck, the one place every story's launcher stands on, so it
// fits the forest as well as the sea floor, the snow and the volcano. A rail along the top,
// plank boards below with their seams, grain and nail heads.
void meadow(cairo_t* cr, double w, double h) {
    const Rgb wood = hex(0xc08a52), dark = darken(wood, 0.35);
    const double railY = 14, railH = 16, deckY = railY + railH - 2;
    // the boards
    const int planks = 4;
    const double ph = (h - deckY) / planks;
    for (int i = 0; i < planks; ++i) {
        const double y = deckY + i * ph;
        cairo_rectangle(cr, -2, y, w + 4, ph);
        softFill(cr, i % 2 ? darken(wood, 0.06) : wood, y, y + ph, 0, 0.18, 0.18);
        // butt joints, staggered from board to board
        for (double x = (i % 2 ? 40 : 110); x < w; x += 150) {
            cairo_move_to(cr, x, y + 2);
            cairo_line_to(cr, x, y + ph - 2);
            pathCircle(cr, x - 7, y + ph / 2, 1.8);
            pathCircle(cr, x + 7, y + ph / 2, 1.8);
        }
        setRgb(cr, dark, 0.7);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_move_to(cr, -2, y + ph);
        cairo_line_to(cr, w + 2, y + ph);
        setRgb(cr, dark, 0.85);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    Rng rng(5);
    for (int i = 0; i < 22; ++i) {  // wood grain
        const double y = deckY + rng.range(4, h - deckY - 4), x = rng.range(0, w - 60), len = rng.range(30, 80);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len * 0.3, y - 2, x + len * 0.7, y + 2, x + len, y);
    }
    setRgb(cr, darken(wood, 0.2), 0.45);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // posts and the rail on them
    for (double x = 30; x < w; x += 120) {
        pathRoundRect(cr, x - 6, 2, 12, railY + 6, 4);
        softFill(cr, darken(wood, 0.15), 2, railY + 8, 2.5);
    }
    pathRoundRect(cr, -8, railY, w + 16, railH, railH / 2);
    softFill(cr, lighten(wood, 0.08), railY, railY + railH, 3, 0.4, 0.2);
    // the deck's shadow under the rail
    cairo_rectangle(cr, -2, railY + railH + 1, w + 4, 5);
    setRgb(cr, dark, 0.3);
    cairo_fill(cr);
}

void bottomBracket(cairo_t* cr, double w, double h) {
    pathRoundRect(cr, 2, 4, w - 4, h - 6, 10);
    softFill(cr, hex(0x8a5a34), 4, h, 2.5, 0.3, 0.25);
    for (int i = 0; i < 9; ++i) {
        cairo_move_to(cr, 30 + i * 60, 8);
        cairo_line_to(cr, 30 + i * 60, h - 6);
    }
    setRgb(cr, darken(hex(0x8a5a34), 0.3), 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void changeSprite(cairo_t* cr, double w, double h) {
    // "tap to swap": two curved arrows chasing each other round the next bubble's corner
    double cx = w / 2, cy = h / 2, r = w / 2 - 9;
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < 2; ++k) {
            double a0 = k * M_PI + 0.35, a1 = a0 + M_PI * 0.68;
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, r, a0, a1);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            if (pass == 0) {
                setRgb(cr, kInk);
                cairo_set_line_width(cr, 11);
            } else {
                setRgb(cr, {1, 1, 1});
                cairo_set_line_width(cr, 6);
            }
            cairo_stroke(cr);
            double ex = cx + std::cos(a1) * r, ey = cy + std::sin(a1) * r;
            double tx = -std::sin(a1), ty = std::cos(a1);  // direction of travel
            double nx = std::cos(a1), ny = std::sin(a1);
            cairo_new_path(cr);
            cairo_move_to(cr, ex + tx * 9, ey + ty * 9);
            cairo_line_to(cr, ex + nx * 8 - tx * 2, ey + ny * 8 - ty * 2);
            cairo_line_to(cr, ex - nx * 8 - tx * 2, ey - ny * 8 - ty * 2);
            cairo_close_path(cr);
            if (pass == 0) {
                setRgb(cr, kInk);
                cairo_set_line_width(cr, 5);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke_preserve(cr);
                cairo_fill(cr);
            } else {
                setRgb(cr, {1, 1, 1});
                cairo_fill(cr);
            }
        }
}

void highLine(cairo_t* cr, double w, double h) {
    for (int x = 0; x < w; x += 24) {
        pathRoundRect(cr, x + 2, 2, 16, h - 4, (h - 4) / 2);
        flatFill(cr, hex(0xfff07a), 0.95, 1.5);
    }
}

void warningSide(cairo_t* cr, double w, double h) {
    // red glow from the left edge inwards; the scene mirrors it for the right side
    fillLinearRect(cr, w, h, w, 0,
                   {
                       {0, 1, 0.1, 0.05, 0.7},
                       {0.35, 1, 0.1, 0.05, 0.25},
                       {1, 1, 0.1, 0.05, 0}
                   });
}

void sign(cairo_t* cr, double w, double h, const std::string& text, Rgb top, Rgb bottom) {
    double size = h * 0.72;
    drawText(cr, text, FontKind::Title, size, w / 2 + 4, h / 2 + 6, kInk, size * 0.1, w - 30, kInk);
    drawTextGradient(cr, text, FontKind::Title, size, w / 2, h / 2, top, bottom, size * 0.08, w - 30);
    // a white inner shine line along the letters' top
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h * 0.42);
    cairo_clip(cr);
    drawText(cr, text, FontKind::Title, size, w / 2, h / 2, {1, 1, 1}, 0, w - 30 - size * 0.08);
    cairo_restore(cr);
    drawTextGradient(cr, text, FontKind::Title, size, w / 2, h / 2 + 1, top, bottom, 0, w - 30 - size * 0.08);
}

void barBg(cairo_t* cr, double w, double h) {
    pathRoundRect(cr, 2, 4, w - 4, h - 8, (h - 8) / 2);
    softFill(cr, hex(0x2a3f78), 4, h - 4, 2.5, 0.1, 0.3);
    // star sockets, small enough that the stars 15 to 18 px apart do not pile up
    for (double x : {84.5, 100.0, 117.5}) drawStarShape(cr, w / 2 + x, h / 2, 8.5, false);
}

// A lit star covers its socket with a little room for a glow; the three sit 15 to 18 px apart.
void litStar(cairo_t* cr, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.4, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    drawStarShape(cr, w / 2, h / 2, 9.5, true);
}

void barFill(cairo_t* cr, double w, double h) {
    pathRoundRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    softFill(cr, hex(0x5ad04a), 0, h, 0, 0.45, 0.15);
    pathRoundRect(cr, 6, 3, w - 12, h * 0.25, h * 0.12);
    setRgb(cr, {1, 1, 1}, 0.5);
    cairo_fill(cr);
}

void pauseButton(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w / 2, h / 2, w / 2 - 2, hex(0x4a8af0));
    symbolPause(cr, w / 2, h / 2, w * 0.22);
}

void propBadge(cairo_t* cr, double w, double h) {
    pathCircle(cr, w / 2, h / 2, w / 2 - 1.5);
    softFill(cr, hex(0xf04a3a), 0, h, 2, 0.35, 0.2);
}

// Review picture: the play screen assembled at the places the scene puts its pieces.
void playScreen(cairo_t* cr, double w, double h) {
    auto put = [cr](double x, double y, double pw, double ph, const DrawFn& fn, double ax = 0.5, double ay = 0.5) {
        cairo_save(cr);
        cairo_translate(cr, x - pw * ax, 960 - y - ph * (1 - ay));
        fn(cr, pw, ph);
        cairo_restore(cr);
    };
    drawStoryBackground(cr, 2, 540, 960);
    Rng rng(4);
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < (row % 2 ? 8 : 9); ++col) {
            double x = (row % 2 ? 70 : 42.5) + col * 56.5, y = 960 - (627.5 + row * 49.51 - 60);
            if (row == 0 && (col < 2 || col > 6)) continue;
            int c = (int)(rng.next() * 4);
            drawAnimal(cr, c, x, y, 54);
            if (row == 3 && col == 4) drawCrackedIce(cr, x, y, 27);
            else drawBubbleShell(cr, x, y, 27);
            if (row == 2 && col == 1) drawCobweb(cr, x, y, 27);
        }
    put(270, 914, 540, 110, upperCloud);
    drawTextGradient(cr, "12340", FontKind::Title, 30, 214 - 47, 960 - 925, hex(0xfff3a0), hex(0xffb020), 2.5);
    put(55, 920, 70, 70, pauseButton);
    put(390, 925, 280, 40, barBg);
    cairo_save(cr);
    cairo_rectangle(cr, 390 - 36 - 88, 960 - 925 - 12, 176 * 0.6, 24);
    cairo_clip(cr);
    put(390 - 36, 925 - 1, 176, 20, barFill);
    cairo_restore(cr);
    put(390 + 84.5, 925 - 0.5, 26, 26, litStar);
    put(270, 63, 540, 126, meadow);
    put(270, 95, 150, 34, [](cairo_t* c, double pw, double ph) {
        pathEllipse(c, pw / 2, ph / 2, pw / 2, ph / 2);
        setRgb(c, {0.1, 0.2, 0.05}, 0.3);
        cairo_fill(c);
    });
    put(270, 15, 540, 30, bottomBracket);
    put(180, 110, 50, 34, hudPlate, 0, 0.5);
    drawText(cr, "42", FontKind::Title, 15, 205, 960 - 115, {1, 1, 1}, 1.5);
    put(350, 160, 64, 64, changeSprite);
    put(290, 140, 200, 200, [](cairo_t* c, double pw, double ph) { drawSprout(c, pw, ph, 0, 0); });
    drawAnimal(cr, 1, 270, 960 - 180, 54);
    drawAnimal(cr, 3, 320, 960 - 120, 54);
    put(290, 140, 200, 200, [](cairo_t* c, double pw, double ph) { drawLeaf(c, pw, ph, 0, 0); });
    for (int i = 1; i <= 9; ++i) {  // aiming dots
        pathCircle(cr, 270 + i * 14, 960 - 180 - i * 40, 4.5);
        softFill(cr, {1, 1, 1}, 0, 960, 1.5, 0.2, 0.1);
    }
    const int props[4] = {4, 5, 6, 7};
    for (int i = 0; i < 4; ++i) {
        int prop = props[i];
        put(70 + 50 + i * 100, 40, 64, 64, [prop](cairo_t* c, double pw, double ph) { drawPropIcon(c, prop, pw / 2, ph / 2, pw / 2 - 1); });
        put(70 + 30 + i * 100, 20, 28, 28, propBadge);
        drawText(cr, std::to_string(i + 1), FontKind::Body, 14, 70 + 30 + i * 100, 960 - 20, {1, 1, 1}, 0);
    }
}

}  // namespace

void registerJobs(Jobs& jobs) {
    jobs.previewName = "game_files";
    Sheet& s = jobs.sheet("game/Game");
    s.add("can_shoot_num_dialog.png", 56, 48, hudPlate);
    s.add("red_line.png", 64, 8, [](cairo_t* cr, double w, double h) {
        pathRoundRect(cr, 0, 1, w, h - 2, 3);
        softFill(cr, hex(0xff3a2a), 0, h, 0, 0.4, 0.2);
    });
    s.add("upper_cloud.png", 540, 110, upperCloud);
    s.add("meadow.png", 540, 126, meadow);
    s.add("shooter_shadow.png", 150, 34, [](cairo_t* cr, double w, double h) {
        // the pot hides the middle, so the shade stays dark well out towards the rim
        fillRadialEllipse(cr, w, h,
                          {
                              {0, 0.08, 0.12, 0.05, 0.55},
                              {0.6, 0.08, 0.12, 0.05, 0.4},
                              {1, 0.08, 0.12, 0.05, 0}
                          });
    });
    s.add("bottom_bracket.png", 540, 30, bottomBracket);
    s.add("change_sprite.png", 64, 64, changeSprite);
    s.add("pause_normal.png", 70, 70, pauseButton);
    s.add("pause_select.png", 70, 70, [](cairo_t* cr, double w, double h) {
        drawRoundButton(cr, w / 2, h / 2, w / 2 - 4, hex(0x2a6ad0));
        symbolPause(cr, w / 2, h / 2, w * 0.2);
    });
    s.add("high_line.png", 540, 10, highLine);
    s.add("bar_bg.png", 280, 40, barBg);
    s.add("bar.png", 176, 20, barFill);
    for (int i = 1; i <= 3; ++i)
        s.add("progress_star" + std::to_string(i) + ".png", 26, 26,
              [](cairo_t* cr, double w, double h) { litStar(cr, w, h); });
    s.add("combo.png", 150, 60, [](cairo_t* cr, double w, double h) {
        // the count is drawn 70 px right of the badge's centre: keep the word clear of it
        cairo_save(cr);
        cairo_translate(cr, -11, 0);
        sign(cr, w - 12, h, "Combo", hex(0xfff06a), hex(0xff7a1a));
        cairo_restore(cr);
    });
    s.add("perfect.png", 420, 130, [](cairo_t* cr, double w, double h) {
        sign(cr, w, h, "Perfect!", hex(0xfff6a0), hex(0xff5ab0));
    });
    s.add("ready.png", 520, 200, [](cairo_t* cr, double w, double h) {
        sign(cr, w, h, "Ready", hex(0xfff6a0), hex(0xffa020));
    });
    s.add("go.png", 420, 220, [](cairo_t* cr, double w, double h) { sign(cr, w, h, "Go!", hex(0xc8ff8a), hex(0x2ab84a)); });
    s.add("warning_red_bc.png", 270, 960, warningSide);
    s.add("lefttensprite_back.png", 540, 140, leftTenBanner);
    s.add("lefttensprite_title.png", 440, 90, [](cairo_t* cr, double w, double h) {
        drawText(cr, "10 shots left!", FontKind::Title, 52, w / 2, h / 2, {1, 1, 1}, 5, w - 10);
    });
    for (int prop = 1; prop <= 8; ++prop) {
        static const char* names[9] = {"", "prop_timestands.png", "prop_recovery.png", "prop_cleanup.png",
                                       "prop_through.png", "prop_bomb.png", "prop_chain.png", "prop_cross.png",
                                       "prop_giant.png"};
        s.add(names[prop], 64, 64, [prop](cairo_t* cr, double w, double h) { drawPropIcon(cr, prop, w / 2, h / 2, w / 2 - 1); });
    }
    s.add("prop_subscript.png", 28, 28, propBadge);
    // cloud obstacles drifting over the board: opaque enough to hide the bubbles behind
    // the tallest puff rises a little above the cloud's box, and its outline with it
    s.add("yun2.png", 230, 150, [](cairo_t* cr, double w, double h) { drawFluffyCloud(cr, 6, 12, w - 12, h - 16, 1.0); });
    s.add("yun1.png", 260, 170, [](cairo_t* cr, double w, double h) { drawFluffyCloud(cr, 6, 12, w - 12, h - 16, 1.0); });
    addDialogFrames(s);
    jobs.preview("play_screen.png", 540, 960, playScreen);
    jobs.preview("dialogs.png", 960, 900, drawDialogPreview);
    jobs.image("source/line_point.png", 12, 12, [](cairo_t* cr, double w, double h) {
        pathCircle(cr, w / 2, h / 2, w / 2 - 1.5);
        softFill(cr, {1, 1, 1}, 0, h, 1.5, 0.2, 0.1);
    });
}

}  // namespace art
