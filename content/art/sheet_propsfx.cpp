// Sheet "effect/Props_Effect": the prop title banner with its light streak and the title of
// every prop, the time-stop clock and hand, and the cross shot's line.
#include "Icons.h"

#include <cmath>

namespace art {

namespace {

void banner(cairo_t* cr, double w, double h) {
    // Each stop is a position followed by red, green, blue and opacity. Zero opacity at both ends
    // lets the band fade out instead of showing a hard edge.
    fillLinearRect(cr, w, h, 0, h,
                   {
                       {0, 0.2, 0.5, 0.95, 0},
                       {0.18, 0.25, 0.55, 0.98, 0.9},
                       {0.5, 0.15, 0.4, 0.9, 0.95},
                       {0.82, 0.25, 0.55, 0.98, 0.9},
                       {1, 0.2, 0.5, 0.95, 0}
                   });
    // Both lines are collected in one path and stroked once after the loop, at y 25.2 and 100.8 in
    // a 126 px banner.
    for (double y : {h * 0.2, h * 0.8}) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    setRgb(cr, {1, 1, 1}, 0.7);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void lightStreak(cairo_t* cr, double w, double h) {
    // Opacity has to reach zero at the last stop, or the ellipse would show an outline.
    fillRadialEllipse(cr, w, h,
                      {
                          {0, 1, 1, 1, 0.9},
                          {0.4, 0.7, 0.9, 1, 0.4},
                          {1, 0.7, 0.9, 1, 0}
                      });
}

// Icon 0 means text only, centred with 20 px kept free. With an icon the text moves 24 px right
// and gives up 80 px: in a 330 px frame it is centred at 189 with at most 250 px, so it starts no
// further left than 64, beside the icon centred at 34.
void title(cairo_t* cr, double w, double h, const std::string& text, int icon) {
    double tx = icon ? w / 2 + 24 : w / 2;
    if (icon) drawPropIcon(cr, icon, 34, h / 2, 28);
    drawTextGradient(cr, text, FontKind::Title, 40, tx, h / 2, {1, 1, 1}, hex(0xfff0a0), 4, w - (icon ? 80 : 20));
}

// Draws only the dial; the hand is a frame of its own so that it can turn over this one.
void clockFace(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2, r = w / 2 - 4;
    pathCircle(cr, cx, cy, r);
    softFillRadial(cr, hex(0x9ae0ff), cx, cy, r, 4);
    pathCircle(cr, cx, cy, r * 0.8);
    softFill(cr, {1, 1, 1}, cy - r, cy + r, 2.5, 0.2, 0.05);
    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 30 degrees. In the 140 px frame r is 66, so the ticks run from 42.9 to
        // 49.5 px and stay inside the white dial, whose radius is 52.8.
        double a = i * M_PI / 6;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.65, cy + std::sin(a) * r * 0.65);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.75, cy + std::sin(a) * r * 0.75);
    }
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

}  // namespace

void registerJobs(Jobs& jobs) {
    Sheet& s = jobs.sheet("effect/Props_Effect");
    s.add("props_title_effect_bluebc.png", 540, 126, banner);
    s.add("prop_title_effect_light.png", 160, 90, lightStreak);
    // The icon number goes straight to title, so the two entries with 0 get no icon.
    struct T { const char* name; const char* text; int icon; };
    static const T titles[] = {
        {"props_title_effect_time.png", "Time Stop", 1},       {"props_title_effect_recovery.png", "Push Back", 2},
        {"props_title_effect_cleanup.png", "Clean Up", 3},     {"props_title_effect_through.png", "Through Shot", 4},
        {"props_title_effect_bomb.png", "Bomb Shot", 5},       {"props_title_effect_chain.png", "Chain Shot", 6},
        {"props_title_effect_cross.png", "Cross Shot", 7},     {"props_title_effect_giant.png", "Giant Bubble", 8},
        {"props_title_effect_sightline.png", "Sight Line", 0}, {"props_title_effect_doublescore.png", "Double Score", 0},
    };
    for (const T& t : titles) {
        // Copied into locals so that each drawing function captures its own text and icon by
        // value, independent of the loop variable.
        std::string text = t.text;
        int icon = t.icon;
        s.add(t.name, 330, 80, [text, icon](cairo_t* cr, double w, double h) { title(cr, w, h, text, icon); });
    }
    s.add("props_effect_time_clock.png", 140, 140, clockFace);
    s.add("props_effect_time_clockhands.png", 64, 12, [](cairo_t* cr, double w, double h) {
        // pivot at 10 % of the width: the hand points right from there
        pathRoundRect(cr, 1, 2, w - 2, h - 4, (h - 4) / 2);
        flatFill(cr, hex(0xf04a3a), 1, 2);
        // The hub is drawn over the red hand and marks the turning point. In a 64 x 12 frame it is
        // centred at x 6.4 with radius 5, so it just fits inside the left edge.
        pathCircle(cr, w * 0.1, h / 2, h / 2 - 1);
        flatFill(cr, kInk, 1, 0);
    });
    s.add("prop_cross_line.png", 540, 20, [](cairo_t* cr, double w, double h) {
        // The colour changes only from top to bottom: nearly opaque white in the middle, clear at
        // both edges, and the same along the full width.
        fillLinearRect(cr, w, h, 0, h,
                       {
                           {0, 0.5, 0.8, 1, 0},
                           {0.5, 1, 1, 1, 0.95},
                           {1, 0.5, 0.8, 1, 0}
                       });
    });
}

}  // namespace art
