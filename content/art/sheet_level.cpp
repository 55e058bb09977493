// Sheet "source/Level_Source": story and level selection — the sky backdrop, celestial body,
// drifting cloud, page dots, level buttons and their digits, the small stars, the star-count
// badges and every story's title, open and locked pictures. The level digits are also written
// as standalone files "0.png" … "9.png" at the top of the tree.
#include "Animals.h"
#include "Icons.h"
#include "Scenery.h"
#include "Specials.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Soft hills at the bottom where the celestial body rises.
void hills(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, h * 0.86);
    cairo_curve_to(cr, w * 0.3, h * 0.8, w * 0.6, h * 0.92, w, h * 0.84);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    softFill(cr, hex(0x4cb84a), h * 0.8, h, 3);
}

void selectionBackground(cairo_t* cr, double w, double h) {
    drawSkyGradient(cr, w, h, hex(0x3a4fa8), hex(0x8fd0ff));
    Rng rng(21);
    for (int i = 0; i < 60; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h * 0.5), r = rng.range(1, 2.8);
        pathCircle(cr, x, y, r);
        setRgb(cr, {1, 1, 1}, rng.range(0.4, 0.9));
        cairo_fill(cr);
    }
    hills(cr, w, h);
}

// The hills in front of the celestial body, drawn again over it by the sky (the body rises
// behind them): the bottom 200 rows of the backdrop.
void hillFront(cairo_t* cr, double w, double h) {
    cairo_translate(cr, 0, h - 960);
    hills(cr, w, 960);
}

void celestialBody(cairo_t* cr, double w, double h) { drawSun(cr, w / 2, h / 2, w / 2 - 4); }

void levelButton(cairo_t* cr, double w, double h, bool open) {
    Rgb c = open ? hex(0x4a9af0) : hex(0x8a90a8);
    // the number sits at (35, 60) from the bottom left, so the ball is centred there and wide
    // enough for two digits at 19 and 47; the stars sit on the tray along the bottom edge
    double cx = w / 2, cy = h - 60, r = 32;
    drawBubbleShell(cr, cx, cy, r);
    pathCircle(cr, cx, cy, r - 3);
    softFillRadial(cr, c, cx, cy, r - 3, 2.5);
    gloss(cr, cx - r * 0.3, cy - r * 0.45, r * 0.4, r * 0.2, 0.6);
    if (!open) symbolLock(cr, cx, cy - 2, r * 0.5);
    // the star tray along the bottom
    pathRoundRect(cr, 2, h - 20, w - 4, 18, 9);
    softFill(cr, open ? hex(0x2a4f98) : hex(0x5a5f78), h - 20, h, 2, 0.15, 0.2);
}

void pageDots(cairo_t* cr, double w, double h) {
    for (int k = 0; k < 6; ++k) {
        // Centres run from 17.5 to 132.5, leaving equal margins in the 150 px strip. The
        // highlighted dot is a separate picture that has to be placed on these same centres.
        pathCircle(cr, 17.5 + 23 * k, h / 2, 7);
        flatFill(cr, {1, 1, 1}, 0.55, 2);
    }
}

void starBadge(cairo_t* cr, double w, double h, bool reached) {
    // A corner radius of half the height makes both ends semicircles. The star sits at the left
    // end and the count is drawn separately over the badge.
    pathRoundRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
    softFill(cr, reached ? hex(0xf0a030) : hex(0x8a90a8), 0, h, 3, 0.35, 0.2);
    drawStarShape(cr, 26, h / 2, 17, reached);
}

void storyTitle(cairo_t* cr, double w, double h, int story) {
    Rgb c = storyColour(story);
    pathRoundRect(cr, 30, 14, w - 60, h - 28, (h - 28) / 2);
    softFill(cr, c, 14, h - 14, 4);
    drawText(cr, storyName(story), FontKind::Title, 54, w / 2, h / 2, {1, 1, 1}, 5, w - 110);
}

void storyPicture(cairo_t* cr, double w, double h, int story, bool open) {
    // a round window onto the story's world with a mascot in front
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 6;
    cairo_save(cr);
    pathCircle(cr, cx, cy, r);
    cairo_clip(cr);
    cairo_translate(cr, cx - r, cy - r);
    cairo_scale(cr, 2 * r / 540.0, 2 * r / 540.0);
    cairo_translate(cr, 0, -210);
    drawStoryBackground(cr, story, 540, 960);
    cairo_restore(cr);
    static const int mascot[6] = {0, 3, 1, 2, 4, 5};
    FacePose p;
    p.expr = open ? Expression::Smile : Expression::Sorrow;
    p.k = open ? 0.5 : 0.6;
    // Locked, the stars badge sits on the picture's centre: the mascot peeks up from below it.
    if (open) drawAnimal(cr, mascot[story - 1], cx, cy + r * 0.3, r * 1.05, p);
    else drawAnimal(cr, mascot[story - 1], cx, cy + r * 0.6, r * 0.72, p);
    if (!open) {  // locked: greyed, with a padlock on top
        pathCircle(cr, cx, cy, r);
        setRgb(cr, hex(0x30344a), 0.55);
        cairo_fill(cr);
        symbolLock(cr, cx, cy - r * 0.6, r * 0.28);
    }
    pathCircle(cr, cx, cy, r);
    setRgb(cr, open ? storyColour(story) : hex(0x8a90a8));
    cairo_set_line_width(cr, 10);
    cairo_stroke_preserve(cr);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    pathCircle(cr, cx, cy, r + 5);
    cairo_stroke(cr);
    gloss(cr, cx - r * 0.35, cy - r * 0.55, r * 0.4, r * 0.18, 0.5);
}

// Level numbers: chunky digits stretched to their cell so "1" and "0" of "10" sit as a pair.
// The digit's ink keeps to the middle 22 x 27 of its picture: a two-digit level puts its
// digits 28 apart, and both must stay on the button's ball.
void levelDigit(cairo_t* cr, double pw, double ph, int d) {
    const double w = 22, h = 27;
    cairo_save(cr);
    cairo_translate(cr, (pw - w) / 2, (ph - h) / 2);
    double ow = 2.2;
    double size = fitTextSize(cr, "0", FontKind::Title, w - 2 * ow - 2, h - 2 * ow - 2);
    double inkW = textWidth(cr, "0", FontKind::Title, size);
    double stretch = inkW > 0 ? std::clamp((w - 2 * ow - 2) * 0.95 / inkW, 1.0, 1.4) : 1.0;
    cairo_save(cr);
    cairo_translate(cr, w / 2, 0);
    cairo_scale(cr, stretch, 1);
    drawTextGradient(cr, std::to_string(d), FontKind::Title, size, 0, h / 2, {1, 1, 1}, hex(0xd0ecff), ow / stretch,
                     (w - 1) / stretch);
    cairo_restore(cr);
    cairo_restore(cr);
}

// A small star drawn right of its picture's middle: the button sets three of them 16 apart
// from x 4, and this centres the row of three on the 70-wide tray.
void smallStar(cairo_t* cr, double w, double h) { drawStarShape(cr, 15, h / 2 + 0.5, h / 2 - 1, true); }

// Review picture: story selection (story 2 locked, badge showing 30) and level selection of
// a story with twelve levels open, side by side.
void selectionScreens(cairo_t* cr, double w, double h) {
    auto put = [cr](double x, double y, double pw, double ph, const DrawFn& fn, double ax = 0.5, double ay = 0.5) {
        cairo_save(cr);
        cairo_translate(cr, x - pw * ax, 960 - y - ph * (1 - ay));
        fn(cr, pw, ph);
        cairo_restore(cr);
    };
    for (int screen = 0; screen < 2; ++screen) {
        cairo_save(cr);
        cairo_translate(cr, screen * 540, 0);
        selectionBackground(cr, 540, 960);
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, 540, 960);
        cairo_clip(cr);
        put(270, -30, 400, 400, celestialBody);
        put(300, 20, 213, 110, [](cairo_t* c, double pw, double ph) { drawFluffyCloud(c, 4, 4, pw - 8, ph - 8, 0.95); }, 0, 0);
        cairo_restore(cr);
        put(460, 70, 90, 90, [](cairo_t* c, double pw, double ph) {
            drawRoundButton(c, pw / 2, ph / 2, pw / 2 - 2, hex(0xf0a030));
        });
        if (screen == 0) {
            put(270, 675, 400, 110, [](cairo_t* c, double pw, double ph) { storyTitle(c, pw, ph, 2); }, 0.5, 0);
            put(270, 507, 300, 300, [](cairo_t* c, double pw, double ph) { storyPicture(c, pw, ph, 2, false); });
            put(270, 507, 150, 56, [](cairo_t* c, double pw, double ph) { starBadge(c, pw, ph, false); });
            drawTextGradient(cr, "30", FontKind::Title, 26, 270, 960 - 510, hex(0xfff6b0), hex(0xffc020), 2);
            put(270, 300, 150, 24, pageDots);
            put(212.5 + 23, 300, 22, 22, [](cairo_t* c, double pw, double ph) {
                pathCircle(c, pw / 2, ph / 2, pw / 2 - 2);
                softFill(c, hex(0xffd23a), 0, ph, 2.5, 0.5, 0.1);
            });
        } else {
            put(270, 760, 150, 56, [](cairo_t* c, double pw, double ph) { starBadge(c, pw, ph, true); });
            drawTextGradient(cr, "27", FontKind::Title, 26, 270, 960 - 763, hex(0xfff6b0), hex(0xffc020), 2);
            for (int i = 0; i < 25; ++i) {
                double x = 122 + 74 * (i % 5), y = 650 - 95 * (i / 5);
                bool open = i < 12;
                put(x, y, 70, 96, [open](cairo_t* c, double pw, double ph) { levelButton(c, pw, ph, open); });
                if (!open) continue;
                double left = x - 35, bottom = y - 48;
                std::string num = std::to_string(i + 1);
                for (size_t d = 0; d < num.size(); ++d) {
                    double dx = num.size() == 1 ? 35 : (d == 0 ? 19 : 47);
                    int digit = num[d] - '0';
                    put(left + dx, bottom + 60, 26, 32, [digit](cairo_t* c, double pw, double ph) { levelDigit(c, pw, ph, digit); });
                }
                int stars = i < 11 ? 1 + i % 3 : 0;
                for (int j = 0; j < stars; ++j)
                    put(left + 4 + 16 * j, bottom + 2, 26, 19, smallStar, 0, 0);
            }
        }
        cairo_restore(cr);
    }
}

}  // namespace

void registerJobs(Jobs& jobs) {
    jobs.previewName = "level_files";
    Sheet& s = jobs.sheet("source/Level_Source");
    s.add("Level_BackGround.png", 540, 960, selectionBackground);
    s.add("Celestial_Body.png", 400, 400, celestialBody);
    s.add("Level_Hill.png", 540, 200, hillFront);
    s.add("Cloud.png", 213, 110, [](cairo_t* cr, double w, double h) { drawFluffyCloud(cr, 4, 4, w - 8, h - 8, 0.95); });
    s.add("Point.png", 150, 24, pageDots);
    s.add("Pointed.png", 22, 22, [](cairo_t* cr, double w, double h) {
        pathCircle(cr, w / 2, h / 2, w / 2 - 2);
        softFill(cr, hex(0xffd23a), 0, h, 2.5, 0.5, 0.1);
    });
    s.add("UnLock.png", 70, 96, [](cairo_t* cr, double w, double h) { levelButton(cr, w, h, true); });
    s.add("Lock.png", 70, 96, [](cairo_t* cr, double w, double h) { levelButton(cr, w, h, false); });
    s.add("Star_Small.png", 26, 19, smallStar);
    s.add("starcount_back.png", 150, 56, [](cairo_t* cr, double w, double h) { starBadge(cr, w, h, true); });
    s.add("starcount_gray_back.png", 150, 56, [](cairo_t* cr, double w, double h) { starBadge(cr, w, h, false); });
    for (int d = 0; d <= 9; ++d) {
        DrawFn fn = [d](cairo_t* cr, double w, double h) { levelDigit(cr, w, h, d); };
        s.add(std::to_string(d) + ".png", 26, 32, fn);
        jobs.image(std::to_string(d) + ".png", 26, 32, fn);
    }
    jobs.preview("selection_screens.png", 1080, 960, selectionScreens);
    for (int story = 1; story <= 6; ++story) {
        std::string n = std::to_string(story);
        s.add("story_title_" + n + ".png", 400, 110, [story](cairo_t* cr, double w, double h) { storyTitle(cr, w, h, story); });
        s.add("story_open_" + n + ".png", 300, 300, [story](cairo_t* cr, double w, double h) { storyPicture(cr, w, h, story, true); });
        s.add("story_lock_" + n + ".png", 300, 300, [story](cairo_t* cr, double w, double h) { storyPicture(cr, w, h, story, false); });
    }
}

}  // namespace art
