// Sheet "source/Start_Source": the title screen (backdrop, mascots, the name "Bubble Ark",
// start button, sound and music switches, exit confirmation, the shared back button) and the
// daily reward board "source/dt.png" with its stamp "source/ylq.png" and the mark of today's
// gift "source/dt_today.png".
#include "Animals.h"
#include "Icons.h"
#include "Scenery.h"
#include "Specials.h"

#include <cmath>
#include <cstdio>

namespace art {

namespace {

// Fixed pixel positions are mixed with fractions of w and h, so the parts meet as intended at 540
// x 960, the size that both the sheet entry and the preview pass in. The cabin shows it: its base
// is fixed at y = 660 + 104 = 764, while the hull's deck line comes out at h * 0.79 = 758.4, so
// the cabin overlaps the deck by about 6 px. Later shapes cover earlier ones, so the order runs
// from far to near.
void titleBackground(cairo_t* cr, double w, double h) {
    drawSkyGradient(cr, w, h, hex(0x6cc8ff), hex(0xd8f4ff));
    drawSun(cr, w * 0.85, h * 0.08, 60);
    drawFluffyCloud(cr, 10, 110, 180, 80, 0.95);
    drawFluffyCloud(cr, 300, 300, 200, 90, 0.9);
    drawFluffyCloud(cr, 10, 560, 230, 100, 1.0);  // the pig's cloud
    // floating bubbles
    Rng rng(3);
    // Centres stop at h * 0.65, which is 624 px on the 960 px picture, so even a 26 px bubble ends
    // at 650, well above the sea line at h * 0.78 = 748.8.
    for (int i = 0; i < 16; ++i) {
        double r = rng.range(8, 26);
        drawBubbleShell(cr, rng.range(20, w - 20), rng.range(60, h * 0.65), r);
    }
    // a sea with the ark resting on it at the bottom
    cairo_rectangle(cr, 0, h * 0.78, w, h * 0.22);
    softFill(cr, hex(0x2f8fd8), h * 0.78, h, 0, 0.3, 0.3);
    cairo_new_path(cr);
    cairo_move_to(cr, 20, h * 0.8);
    cairo_curve_to(cr, 60, h * 0.95, w - 60, h * 0.95, w - 20, h * 0.8);
    cairo_line_to(cr, w - 60, h * 0.79);
    cairo_line_to(cr, 60, h * 0.79);
    cairo_close_path(cr);
    softFill(cr, hex(0xb8743a), h * 0.78, h * 0.95, 4);
    // the ark's cabin behind the rabbit, with a red roof and round windows
    pathRoundRect(cr, 290, 660, 210, 104, 8);
    softFill(cr, hex(0xd89a5a), 660, 764, 4);
    cairo_new_path(cr);
    cairo_move_to(cr, 270, 668);
    cairo_line_to(cr, 395, 598);
    cairo_line_to(cr, 520, 668);
    cairo_close_path(cr);
    softFill(cr, hex(0xe85a4a), 598, 668, 4);
    for (int i = 0; i < 2; ++i) {
        pathCircle(cr, 335 + i * 120, 700, 16);
        softFill(cr, hex(0x9ad8ff), 684, 716, 3, 0.5, 0.1);
    }
    // The plank lines gather in one path and share the single stroke after the loop. Each is inset
    // 10 px more at both ends than the one above it.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 50 + i * 10, h * (0.83 + i * 0.035));
        cairo_line_to(cr, w - 50 - i * 10, h * (0.83 + i * 0.035));
    }
    setRgb(cr, darken(hex(0xb8743a), 0.35), 0.7);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        double y = h * (0.9 + i * 0.02);
        // Going from pi to 2 pi draws the upper half of a circle, because y grows downwards here.
        // Arcs are 30 px wide and 30 px apart, so each starts where the last one ended and the row
        // becomes one unbroken scalloped line. The test is x <= w, so at w = 540 the last arc
        // starts on the right edge and leaves no gap there.
        for (int x = 0; x <= w; x += 30) cairo_arc(cr, x + 15, y, 15, M_PI, 2 * M_PI);
        setRgb(cr, {1, 1, 1}, 0.25);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

// Where the title screen puts the sparkle badge over the name, in the name's frame pixels.
const double kMarkX = 320, kMarkY = 63, kMarkClear = 40;

void nameStart(cairo_t* cr, double w, double h) {
    // the game's name in two staggered words, "Bubble" up left and "Ark" down right, so the
    // sparkle badge the title screen sets over the name sits in the open corner between them
    // and never on a letter (on the "l" it read as a dot or an accent)
    for (int i = 0; i < 7; ++i) {
        // The bubbles zigzag 30 px above and below the middle of the frame. At h = 260, i = 4
        // gives (300, 100), about 42 px from the badge centre at (320, 63); that is under 40 + 26
        // = 66, so this bubble is left out. The next one, at (365, 160), is about 107 px away and
        // stays.
        const double bx = 40 + i * 65, by = h * 0.5 + (i % 2 ? 30 : -30);
        if (std::hypot(bx - kMarkX, by - kMarkY) < kMarkClear + 26) continue;
        drawBubbleShell(cr, bx, by, 26);
    }
    // The word may use the span from x = 12 to the edge of the badge's clear zone: 320 - 40 - 12 =
    // 268 px wide, centred on 146, so it ends at 280. Moving kMarkX or kMarkClear moves this limit
    // as well.
    const double bubbleW = kMarkX - kMarkClear - 12, bubbleCx = 12 + bubbleW / 2;
    const double bubbleSize = fitTextSize(cr, "Bubble", FontKind::Title, bubbleW, h * 0.42);
    // The dark copy goes first, 4 px right and 5 px down, so that it shows as a shadow behind the
    // gradient copy. Both passes need the same size and width limit, or the letters would not line
    // up.
    drawText(cr, "Bubble", FontKind::Title, bubbleSize, bubbleCx + 4, h * 0.3 + 5, kInk, 9, bubbleW, kInk);
    drawTextGradient(cr, "Bubble", FontKind::Title, bubbleSize, bubbleCx, h * 0.3, hex(0xfff07a), hex(0xff8a1a), 7,
                     bubbleW);
    const double arkCx = w * 0.62;
    drawText(cr, "Ark", FontKind::Title, 118, arkCx + 4, h * 0.72 + 5, kInk, 10, w - 40, kInk);
    drawTextGradient(cr, "Ark", FontKind::Title, 118, arkCx, h * 0.72, hex(0x9ae0ff), hex(0x2a7ae0), 8, w - 40);
}

void nameMark(cairo_t* cr, double w, double h) {
    // a sparkle badge beside the name
    pathStar(cr, w / 2, h / 2, w / 2 - 3, w / 5, 4, -90);
    softFill(cr, hex(0xfff27a), 0, h, 3, 0.5, 0.1);
    pathCircle(cr, w / 2, h / 2, w / 10);
    setRgb(cr, {1, 1, 1});
    cairo_fill(cr);
}

// The flapping bird's frame: wide enough for the wing tips at every angle of the beat.
const int kBirdW = 230, kBirdH = 150;

// The wings are drawn first so that the animal covers their inner ends. At 230 x 150 the body
// measure is 169.5; a wing held level reaches 0.3 + 0.14 + 0.18 = 0.62 of it, about 105 px from
// the centre, inside the half width of 115. Raising the factor 1.13 uses up that margin.
void birdStart(cairo_t* cr, double w, double h, int n) {
    // the title bird flaps: wing angle over eight frames; the body is sized by the frame's
    // height, the wings reach out sideways into the frame's spare width
    const double body = h * 1.13;
    // Frame 1 gives 0, frame 3 gives 1 and frame 7 gives -1. Dividing by 8 rather than 7 makes an
    // imagined ninth frame equal to the first, so the loop closes without showing one pose twice.
    double a = std::sin((n - 1) / 8.0 * 2 * M_PI);
    // s mirrors the offset, the angle and the ellipse together, which keeps the wings symmetrical.
    // For the right wing the angle runs from -1.3 rad, raised high, at a = 1 to +0.1 rad, just
    // below level, at a = -1.
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        cairo_translate(cr, w / 2 + s * body * 0.3, h * 0.5);
        cairo_rotate(cr, s * (-0.6 - 0.7 * a));
        pathEllipse(cr, s * body * 0.14, 0, body * 0.18, h * 0.08);
        softFill(cr, darken(animalColour(0), 0.1), -h * 0.1, h * 0.1, 3);
        cairo_restore(cr);
    }
    FacePose p;
    p.expr = Expression::Smile;
    p.k = 0.4;
    drawAnimal(cr, 0, w / 2, h / 2 + 4, body * 0.66, p);
}

// The exit question: its No and Yes sit centred on the panel's bottom edge (at y 0 of the
// panel), so the panel reaches that edge and the buttons draw their pills above their middle.
void exitPanel(cairo_t* cr, double w, double h) {
    drawPanel(cr, 0, 0, w, h, hex(0xfff7e4), hex(0xf07a4a), 28);
    drawText(cr, "Leave the ark?", FontKind::Title, 26, w / 2, 52, hex(0x5a3a2a), 0, w - 50);
    drawText(cr, "See you soon!", FontKind::Body, 18, w / 2, 88, hex(0x8a6a5a), 0, w - 50);
}

// A pill in the top 56 px of a taller picture: centred on the panel's edge, it shows inside.
void exitButton(cairo_t* cr, double w, double, Rgb colour, const char* label) {
    drawPillButton(cr, 0, 0, w, 56, colour, label, 26);
}

// A day already taken: a light wash over the gift and a green tick on the cell's top right
// corner, clear of the "Day N" label and the gift's name.
void stamp(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2;
    pathCircle(cr, cx, cy + 4, 28);
    setRgb(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
    // on the cell's top right corner (the cell is 104 x 116 round the picture's centre)
    const double tx = cx + 50, ty = cy - 52;
    pathCircle(cr, tx, ty, 12);
    softFill(cr, hex(0x4cc060), ty - 12, ty + 12, 2.5, 0.35, 0.2);
    symbolTick(cr, tx, ty, 6);
}

// Today's gift: a gold ring round its cell and a "Today!" tab on the cell's top edge.
void todayMark(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2;
    pathRoundRect(cr, cx - 57, cy - 63, 114, 126, 19);
    setRgb(cr, hex(0xffc020));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    pathRoundRect(cr, cx - 57, cy - 63, 114, 126, 19);
    setRgb(cr, hex(0xfff3a0), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const double tw = 64, th = 20, ty = cy - 63;
    pathRoundRect(cr, cx - tw / 2, ty - th / 2, tw, th, th / 2);
    softFill(cr, hex(0xff6a5a), ty - th / 2, ty + th / 2, 2, 0.35, 0.2);
    drawText(cr, "Today!", FontKind::Title, 13, cx, ty, {1, 1, 1}, 1.5, tw - 10);
}

void rewardBoard(cairo_t* cr, double w, double h) {
    // daily reward: seven day slots at the stamp positions (board coordinates, y up)
    drawPanel(cr, 0, 0, w, h, hex(0xfff7e4), hex(0xf0a030), 36);
    cairo_new_path(cr);
    pathRoundRect(cr, w / 2 - 160, 24, 320, 62, 20);
    softFill(cr, hex(0xff6a5a), 24, 86, 3);
    drawText(cr, "Daily Gift", FontKind::Title, 38, w / 2, 55, {1, 1, 1}, 3.5);
    // pos, gifts and props are read with the same index k, so a change to one day has to be made
    // in all three. A zero in props selects the coin picture, and the gift text then gives the
    // amount.
    const double pos[7][2] = {{145, 608}, {269, 608}, {391, 608}, {145, 472}, {269, 472}, {391, 472}, {145, 337}};
    const char* gifts[7] = {"Bomb", "Chain", "Cross", "Through", "300", "500", "800"};
    const int props[7] = {5, 6, 7, 4, 0, 0, 0};
    // board is centred on (270, 480) of the screen
    double ox = w / 2 - 270, oy = h / 2 + 480;
    for (int k = 0; k < 7; ++k) {
        // Turns screen coordinates with y up into board pixels with y down. On the 480 x 640 board
        // ox = -30 and oy = 800, so day one at (145, 608) lands on (115, 192), and the screen
        // point (270, 480) lands on the board's centre (240, 320).
        double x = ox + pos[k][0], y = oy - pos[k][1];
        pathRoundRect(cr, x - 52, y - 58, 104, 116, 16);
        softFill(cr, hex(0xffe8b0), y - 58, y + 58, 2.5, 0.4, 0.1);
        char day[16];
        std::snprintf(day, sizeof day, "Day %d", k + 1);
        drawText(cr, day, FontKind::Title, 17, x, y - 40, hex(0x8a5a2a), 0);
        if (props[k]) drawPropIcon(cr, props[k], x, y + 4, 26);
        else drawCoin(cr, x, y + 2, 22);
        drawText(cr, gifts[k], FontKind::Body, 16, x, y + 42, hex(0x5a3a2a), 0, 96);
    }
    // Fills the space to the right of day seven, which is alone in its row: centred on x = 300 and
    // limited to 220 px, the text starts no further left than 190, while that slot ends at 167.
    drawText(cr, "Come back every day", FontKind::Body, 22, ox + 330, oy - 337, hex(0x8a5a2a), 0, 220);
    drawText(cr, "for a new gift!", FontKind::Body, 22, ox + 330, oy - 337 + 30, hex(0x8a5a2a), 0, 220);
}


}  // namespace

void registerJobs(Jobs& jobs) {
    jobs.previewName = "start_files";
    Sheet& s = jobs.sheet("source/Start_Source");
    s.add("BackGround.png", 540, 960, titleBackground);
    for (int n = 1; n <= 8; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "Bird_Start_%04d.png", n);
        s.add(name, kBirdW, kBirdH, [n](cairo_t* cr, double w, double h) { birdStart(cr, w, h, n); });
    }
    s.add("Dolphin_Start.png", 200, 200, [](cairo_t* cr, double w, double h) {
        FacePose p; p.expr = Expression::Smile; p.k = 0.4;
        drawAnimal(cr, 1, w / 2, h / 2, w * 0.95, p);
    });
    s.add("Rabbit_Start.png", 170, 190, [](cairo_t* cr, double w, double h) {
        FacePose p; p.expr = Expression::Wink; p.winkClose = 1; p.k = 1;
        drawAnimal(cr, 4, w / 2, h / 2, h * 0.95, p);
    });
    s.add("Pig_Start.png", 180, 180, [](cairo_t* cr, double w, double h) {
        FacePose p; p.expr = Expression::Smile; p.k = 1;
        drawAnimal(cr, 5, w / 2, h / 2, w * 0.95, p);
    });
    s.add("Name_Start.png", 480, 260, nameStart);
    s.add("Name_Mark.png", 70, 70, nameMark);
    s.add("Start.png", 220, 96, [](cairo_t* cr, double w, double h) {
        drawPillButton(cr, 0, 0, w, h, hex(0x4cc060), "Start", 44);
    });
    s.add("Voice.png", 70, 70, [](cairo_t* cr, double w, double h) {
        drawRoundButton(cr, w / 2, h / 2, w / 2 - 2, hex(0xf0a030));
        symbolSpeaker(cr, w / 2, h / 2, w * 0.24, true);
    });
    s.add("Voiced.png", 70, 70, [](cairo_t* cr, double w, double h) {
        drawRoundButton(cr, w / 2, h / 2, w / 2 - 2, hex(0x9098a8));
        symbolSpeaker(cr, w / 2, h / 2, w * 0.24, false);
    });
    s.add("Music.png", 70, 70, [](cairo_t* cr, double w, double h) {
        drawRoundButton(cr, w / 2, h / 2, w / 2 - 2, hex(0xf06a9a));
        symbolNote(cr, w / 2, h / 2, w * 0.24, true);
    });
    s.add("Musiced.png", 70, 70, [](cairo_t* cr, double w, double h) {
        drawRoundButton(cr, w / 2, h / 2, w / 2 - 2, hex(0x9098a8));
        symbolNote(cr, w / 2, h / 2, w * 0.24, false);
    });
    s.add("Exit.png", 300, 200, exitPanel);
    s.add("Yes.png", 110, 130, [](cairo_t* cr, double w, double h) { exitButton(cr, w, h, hex(0x4cc060), "Yes"); });
    s.add("No.png", 110, 130, [](cairo_t* cr, double w, double h) { exitButton(cr, w, h, hex(0xf05a4a), "No"); });
    s.add("Back.png", 90, 90, [](cairo_t* cr, double w, double h) {
        drawRoundButton(cr, w / 2, h / 2, w / 2 - 2, hex(0xf0a030));
        symbolBack(cr, w / 2, h / 2, w * 0.26);
    });
    s.add("Backed.png", 90, 90, [](cairo_t* cr, double w, double h) {
        drawRoundButton(cr, w / 2, h / 2, w / 2 - 5, hex(0xd08010));
        symbolBack(cr, w / 2, h / 2, w * 0.24);
    });
    jobs.image("source/dt.png", 480, 640, rewardBoard);

    // Review picture: the title screen with every actor at its final place, and the reward board.
    jobs.preview("title_screen.png", 1080, 960, [](cairo_t* cr, double w, double h) {
        auto put = [cr](double x, double y, double pw, double ph, const DrawFn& fn) {
            cairo_save(cr);
            cairo_translate(cr, x - pw / 2, 960 - y - ph / 2);
            fn(cr, pw, ph);
            cairo_restore(cr);
        };
        titleBackground(cr, 540, 960);
        put(168, 168, kBirdW, kBirdH, [](cairo_t* c, double pw, double ph) { birdStart(c, pw, ph, 1); });
        put(440, 142, 200, 200, [](cairo_t* c, double pw, double ph) {
            FacePose p; p.expr = Expression::Smile; p.k = 0.4; drawAnimal(c, 1, pw / 2, ph / 2, pw * 0.95, p); });
        put(400, 292, 170, 190, [](cairo_t* c, double pw, double ph) {
            FacePose p; p.expr = Expression::Wink; p.winkClose = 1; p.k = 1; drawAnimal(c, 4, pw / 2, ph / 2, ph * 0.95, p); });
        put(120, 436, 180, 180, [](cairo_t* c, double pw, double ph) {
            FacePose p; p.expr = Expression::Smile; p.k = 1; drawAnimal(c, 5, pw / 2, ph / 2, pw * 0.95, p); });
        put(270, 740, 480, 260, nameStart);
        put(350, 807, 70, 70, nameMark);
        put(402, 521, 220, 96, [](cairo_t* c, double pw, double ph) { drawPillButton(c, 0, 0, pw, ph, hex(0x4cc060), "Start", 44); });
        put(147, 890, 70, 70, [](cairo_t* c, double pw, double ph) {
            drawRoundButton(c, pw / 2, ph / 2, pw / 2 - 2, hex(0xf0a030)); symbolSpeaker(c, pw / 2, ph / 2, pw * 0.24, true); });
        put(70, 890, 70, 70, [](cairo_t* c, double pw, double ph) {
            drawRoundButton(c, pw / 2, ph / 2, pw / 2 - 2, hex(0xf06a9a)); symbolNote(c, pw / 2, ph / 2, pw * 0.24, true); });
        cairo_save(cr);
        cairo_translate(cr, 540, 0);
        titleBackground(cr, 540, 960);
        cairo_rectangle(cr, 0, 0, 540, 960);
        cairo_set_source_rgba(cr, 0, 0, 0, 177 / 255.0);
        cairo_fill(cr);
        cairo_translate(cr, 30, 160);
        rewardBoard(cr, 480, 640);
        const double pos[3][2] = {{145, 608}, {269, 608}, {391, 608}};
        for (const auto& q : pos) {
            cairo_save(cr);
            cairo_translate(cr, q[0] - 30 - 64, 800 - q[1] - 66);
            stamp(cr, 128, 132);
            cairo_restore(cr);
        }
        cairo_restore(cr);
    });
    jobs.image("source/ylq.png", 128, 132, stamp);
    jobs.image("source/dt_today.png", 124, 152, todayMark);
}

}  // namespace art
