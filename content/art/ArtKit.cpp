// Drawing toolkit: the house palette, outlined gradient shapes, gloss and outlined text.
#include "ArtKit.h"

#include <algorithm>
#include <cmath>

namespace art {

// Wraps cairo in a small set of path, fill and text routines that share one dark outline. A path
// function adds a closed shape to the context's current path, and a fill function then paints that
// path and clears it, so callers build first and fill second. The panel and button functions chain
// such pairs from back to front. Text is turned into a path too, stroked first and filled over the
// stroke. Between calls the context carries the path, source and line settings. The numbers of
// this colour are repeated as drawText's default outline in the header, so change both together.
const Rgb kInk = {0.17, 0.12, 0.24};

// Reads 0xRRGGBB and ignores the top byte: 0xee4b3f gives 238/255, 75/255 and 63/255, about 0.93,
// 0.29 and 0.25.
Rgb hex(uint32_t v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb lighten(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darken(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

// An index out of range takes the nearest end of the table, so -1 gives the first colour and 9 the
// last.
Rgb animalColour(int colour) {
    static const uint32_t table[6] = {0xee4b3f, 0x3b8fe8, 0xf8c630, 0x45b649, 0xa06ae0, 0xf68fb8};
    return hex(table[std::clamp(colour, 0, 5)]);
}

void setRgb(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void pathCircle(cairo_t* cr, double cx, double cy, double r) {
    // Without a fresh subpath, cairo_arc would draw a line from the current point to the start of
    // the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// Adds a unit circle under a scaled matrix and then restores the matrix. The points are already
// transformed by then, so a later stroke keeps an even width all round. Both radii must be
// non-zero, because a zero scale puts the context in an error state.
void pathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void pathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side, so an oversized radius gives a pill instead of
    // crossing arcs.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void pathStar(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Vertices alternate between the two radii: five points give ten vertices 36 degrees
        // apart. With y down, a start of -90 puts the first tip at the top.
        double a = (rotDeg + i * 180.0 / points) * M_PI / 180;
        double r = (i % 2) ? rIn : rOut;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void pathCloud(cairo_t* cr, double x, double y, double w, double h) {
    // flat bottom and three bumps on top
    double b = y + h;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x + h * 0.3, b);
    cairo_arc(cr, x + h * 0.3, b - h * 0.3, h * 0.3, M_PI / 2, 1.5 * M_PI);
    cairo_arc(cr, x + w * 0.32, y + h * 0.45, h * 0.32, M_PI, 1.75 * M_PI);
    cairo_arc(cr, x + w * 0.58, y + h * 0.4, h * 0.4, 1.15 * M_PI, 1.9 * M_PI);
    // Ends at 2.5 pi, on the base line straight below this arc's centre, so closing the path draws
    // the flat bottom.
    cairo_arc(cr, x + w - h * 0.33, b - h * 0.33, h * 0.33, 1.4 * M_PI, 2.5 * M_PI);
    cairo_close_path(cr);
}

// Fills the current path with the current source and, for a width above 0,
// strokes it in the ink colour: the dark outline every shape of the look wears.
static void fillWithOutline(cairo_t* cr, double ow) {
    if (ow > 0) {
        // Keeps the path for the stroke, which is centred on the edge, so half of ow falls outside
        // the shape.
        cairo_fill_preserve(cr);
        setRgb(cr, kInk);
        cairo_set_line_width(cr, ow);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

// With the default light and dark, a channel of 0.6 runs from 0.74 at y0 through 0.6 to 0.48 at
// y1. Both ends are read in the matrix in force here, not the one the path was built under.
void softFill(cairo_t* cr, Rgb base, double y0, double y1, double ow, double light, double dark) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    Rgb top = lighten(base, light), bot = darken(base, dark);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bot.r, bot.g, bot.b);
    cairo_set_source(cr, p);
    fillWithOutline(cr, ow);
    cairo_pattern_destroy(p);
}

void softFillRadial(cairo_t* cr, Rgb base, double cx, double cy, double r, double ow) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r * 1.05);
    Rgb top = lighten(base, 0.4), bot = darken(base, 0.18);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bot.r, bot.g, bot.b);
    cairo_set_source(cr, p);
    fillWithOutline(cr, ow);
    cairo_pattern_destroy(p);
}

// The alpha applies to the fill alone; the outline is drawn opaque.
void flatFill(cairo_t* cr, Rgb c, double a, double ow) {
    setRgb(cr, c, a);
    fillWithOutline(cr, ow);
}

// Draws outline and body into a group and applies alpha once, when the group is painted, so
// overlapping parts don't add up. The group also keeps the fill rule and line settings from
// leaking out to the caller.
void fillAsOneShape(cairo_t* cr, cairo_pattern_t* body, Rgb line, double ow, double alpha) {
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_push_group(cr);
    // Circles drawn in the same direction count as filled where they overlap; the even-odd rule
    // would leave holes there.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_append_path(cr, path);
    if (ow > 0) {
        setRgb(cr, line);
        cairo_set_line_width(cr, ow * 2);  // the inner half is covered by the body
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // This also strokes edges that lie inside the joined shape. The body fill covers them, so
        // the stroke has to come first.
        cairo_stroke_preserve(cr);
    }
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_path_destroy(path);
}

void fillLinearRect(cairo_t* cr, double w, double h, double x1, double y1, std::initializer_list<ColorStop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, x1, y1);
    for (const ColorStop& s : stops) cairo_pattern_add_color_stop_rgba(p, s.offset, s.r, s.g, s.b, s.a);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void fillRadialEllipse(cairo_t* cr, double w, double h, std::initializer_list<ColorStop> stops) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, w / 2, h / 2);
    // The gradient is set while the scale is active, so its circles stretch with the shape: 200 by
    // 100 pixels gives scales of 100 and 50.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    for (const ColorStop& s : stops) cairo_pattern_add_color_stop_rgba(p, s.offset, s.r, s.g, s.b, s.a);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, -0.2, 0.05, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

namespace {
// Hinting is off so that text measures in proportion to its size, which fitTextSize relies on when
// it measures at 100 and scales.
void setupFont(cairo_t* cr, FontKind font, double size) {
    cairo_set_font_face(cr, fontFace(font));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

// Builds the text path centred at (cx, cy) after shrinking the size to maxW; returns the size used.
double textPath(cairo_t* cr, const std::string& text, FontKind font, double size, double cx, double cy, double maxW,
                double ow) {
    setupFont(cr, font, size);
    cairo_text_extents_t ex;
    cairo_text_extents(cr, text.c_str(), &ex);
    // Only shrinks, never enlarges. The second measurement is needed because the centring below
    // uses the extents at the final size.
    if (maxW > 0 && ex.width + ow > maxW) {
        size *= maxW / (ex.width + ow);
        setupFont(cr, font, size);
        cairo_text_extents(cr, text.c_str(), &ex);
    }
    cairo_new_path(cr);
    // Centres the ink, not the advance box. With y_bearing -30, height 30 and cy 50, the baseline
    // lands at 65 and the ink spans 35 to 65.
    cairo_move_to(cr, cx - ex.x_bearing - ex.width / 2, cy - ex.y_bearing - ex.height / 2);
    cairo_text_path(cr, text.c_str());
    return size;
}

void strokeOutline(cairo_t* cr, Rgb outline, double ow) {
    if (ow <= 0) return;
    setRgb(cr, outline);
    // The fill drawn afterwards hides the inner half, which leaves ow pixels visible outside the
    // letters.
    cairo_set_line_width(cr, ow * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
}
}  // namespace

double textWidth(cairo_t* cr, const std::string& text, FontKind font, double size) {
    cairo_save(cr);
    setupFont(cr, font, size);
    cairo_text_extents_t ex;
    cairo_text_extents(cr, text.c_str(), &ex);
    cairo_restore(cr);
    return ex.width;
}

double fitTextSize(cairo_t* cr, const std::string& text, FontKind font, double boxW, double boxH) {
    cairo_save(cr);
    setupFont(cr, font, 100);
    cairo_text_extents_t ex;
    cairo_text_extents(cr, text.c_str(), &ex);
    cairo_restore(cr);
    // Text without ink, such as an empty string, would cause a division by zero below.
    if (ex.width <= 0 || ex.height <= 0) return boxH;
    // Text measuring 250 by 70 in a box of 100 by 35 gives min(0.4, 0.5), so size 40.
    return 100 * std::min(boxW / ex.width, boxH / ex.height);
}

void drawText(cairo_t* cr, const std::string& text, FontKind font, double size, double cx, double cy, Rgb fill,
              double ow, double maxW, Rgb outline) {
    cairo_save(cr);
    textPath(cr, text, font, size, cx, cy, maxW, ow);
    strokeOutline(cr, outline, ow);
    setRgb(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawTextGradient(cairo_t* cr, const std::string& text, FontKind font, double size, double cx, double cy,
                      Rgb top, Rgb bottom, double ow, double maxW) {
    cairo_save(cr);
    double used = textPath(cr, text, font, size, cx, cy, maxW, ow);
    strokeOutline(cr, kInk, ow);
    // Uses the size after shrinking, so reduced text still shows both colours.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - used * 0.4, 0, cy + used * 0.4);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

double Rng::next() {
    s = s * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones of such a generator. The other 24 are divided by
    // 2^24, so the result stays below 1.
    return (s >> 8) / 16777216.0;
}

void drawPanel(cairo_t* cr, double x, double y, double w, double h, Rgb body, Rgb rim, double radius) {
    double ow = 4;
    // The inset keeps the outline inside the rectangle.
    pathRoundRect(cr, x + ow, y + ow, w - 2 * ow, h - 2 * ow, radius);
    softFill(cr, rim, y, y + h, ow, 0.3, 0.25);
    double in = 14;
    pathRoundRect(cr, x + in, y + in, w - 2 * in, h - 2 * in, radius * 0.7);
    softFill(cr, body, y + in, y + h - in, 2.5, 0.25, 0.08);
    // soft shine along the top edge of the rim
    pathRoundRect(cr, x + radius * 0.8, y + ow + 4, w - radius * 1.6, 6, 3);
    setRgb(cr, {1, 1, 1}, 0.35);
    cairo_fill(cr);
}

void drawRoundButton(cairo_t* cr, double cx, double cy, double r, Rgb base) {
    double ow = std::max(2.0, r * 0.08);
    // A darker disc set slightly lower shows below the face as a thick edge. With r 46 it reaches
    // 45.08 below the centre, while the face and its outline reach 42.32.
    pathCircle(cr, cx, cy + r * 0.06, r - ow);
    setRgb(cr, darken(base, 0.45));
    cairo_fill(cr);
    pathCircle(cr, cx, cy, r - ow - r * 0.04);
    softFill(cr, base, cy - r, cy + r, ow);
    gloss(cr, cx - r * 0.25, cy - r * 0.45, r * 0.45, r * 0.22, 0.6);
}

void drawPillButton(cairo_t* cr, double x, double y, double w, double h, Rgb base, const std::string& label,
                    double fontSize) {
    double ow = std::max(2.5, h * 0.06);
    pathRoundRect(cr, x + ow, y + ow + h * 0.06, w - 2 * ow, h - 2 * ow - h * 0.06, h / 2);
    setRgb(cr, darken(base, 0.45));
    cairo_fill(cr);
    pathRoundRect(cr, x + ow, y + ow, w - 2 * ow, h - 2 * ow - h * 0.08, h / 2);
    softFill(cr, base, y, y + h, ow);
    pathRoundRect(cr, x + h * 0.3, y + ow + h * 0.08, w - h * 0.6, h * 0.22, h * 0.11);
    setRgb(cr, {1, 1, 1}, 0.4);
    cairo_fill(cr);
    // The label sits at 0.46 of the height because that is the middle of the raised face: ow + (h
    // - 2 * ow - 0.08 * h) / 2.
    if (!label.empty())
        drawText(cr, label, FontKind::Title, fontSize, x + w / 2, y + h * 0.46, {1, 1, 1}, fontSize * 0.09,
                 w - h * 0.6);
}

}  // namespace art
