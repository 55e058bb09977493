// Drawing toolkit shared by every picture: palette, outlined soft-gradient shapes, glossy
// highlights and outlined rounded text. Coordinates are cairo's (y down) in picture pixels.
#pragma once

#include "ArtPipeline.h"
#include "ArtFonts.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace art {

struct Rgb {
    double r, g, b;
};
Rgb hex(uint32_t v);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighten(Rgb c, double t);  // towards white
Rgb darken(Rgb c, double t);   // towards black

// The house outline colour: a dark plum that reads on every background.
extern const Rgb kInk;
// Colours 0..5: bird, dolphin, duck, crocodile, rabbit, pig.
Rgb animalColour(int colour);

void setRgb(cairo_t* cr, Rgb c, double a = 1.0);

// Path helpers (they only build the path).
void pathCircle(cairo_t* cr, double cx, double cy, double r);
void pathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void pathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void pathStar(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotDeg = -90);
void pathCloud(cairo_t* cr, double x, double y, double w, double h);

// Fills the current path with a top-light/bottom-dark gradient of `base` between y0 and y1,
// strokes it with the ink outline of width `ow` (0 = no outline) and clears the path.
void softFill(cairo_t* cr, Rgb base, double y0, double y1, double ow, double light = 0.35, double dark = 0.2);
// Radial variant, light centre at (cx, cy) offset up-left.
void softFillRadial(cairo_t* cr, Rgb base, double cx, double cy, double r, double ow);
void flatFill(cairo_t* cr, Rgb c, double a, double ow);
// Fills the current path (many overlapping circles, say) as one shape and clears the path: an
// outline of width `ow` in `line` round the outside only (0 = none), the body in `body` (which
// it destroys), the whole at one opacity, so no seam or overlap shows inside.
void fillAsOneShape(cairo_t* cr, cairo_pattern_t* body, Rgb line, double ow, double alpha);

// One colour stop of a gradient: offset 0..1, colour and alpha.
struct ColorStop {
    double offset, r, g, b, a;
};
// Fills the rectangle (0, 0, w, h) with a linear gradient running from (0, 0) to (x1, y1).
void fillLinearRect(cairo_t* cr, double w, double h, double x1, double y1, std::initializer_list<ColorStop> stops);
// Fills the ellipse inscribed in (0, 0, w, h) with a radial gradient from its centre out.
void fillRadialEllipse(cairo_t* cr, double w, double h, std::initializer_list<ColorStop> stops);
// A soft white gloss ellipse (the "shine" of round things).
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.7);

// Outlined text centred at (cx, cy); `maxW` shrinks the size to fit (0 = no limit).
void drawText(cairo_t* cr, const std::string& text, FontKind font, double size, double cx, double cy, Rgb fill,
              double ow, double maxW = 0, Rgb outline = {0.17, 0.12, 0.24});
// Same with a vertical two-colour gradient fill.
void drawTextGradient(cairo_t* cr, const std::string& text, FontKind font, double size, double cx, double cy,
                      Rgb top, Rgb bottom, double ow, double maxW = 0);
double textWidth(cairo_t* cr, const std::string& text, FontKind font, double size);
// Largest size at which the text's ink fits a box of boxW × boxH.
double fitTextSize(cairo_t* cr, const std::string& text, FontKind font, double boxW, double boxH);

// Deterministic pseudo-random numbers for scattering decoration.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    double next();  // [0, 1)
    double range(double a, double b) { return a + (b - a) * next(); }
};

// Common framed panel (dialogs, boards): rounded plate with rim, body gradient and a header band.
void drawPanel(cairo_t* cr, double x, double y, double w, double h, Rgb body, Rgb rim, double radius);
// Round button disc with an icon drawn by the caller afterwards.
void drawRoundButton(cairo_t* cr, double cx, double cy, double r, Rgb base);
// Pill-shaped button with a label.
void drawPillButton(cairo_t* cr, double x, double y, double w, double h, Rgb base, const std::string& label,
                    double fontSize);

}  // namespace art
