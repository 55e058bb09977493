// Glyph sheets under fonts/ (one row "0".."9" at the exact cell size each label asks for) and
// the per-character digit pictures "source/g*" and "source/w*" with their decimal point.
#include "ArtKit.h"

#include <algorithm>
#include <string>

namespace art {

namespace {

struct GlyphStyle {
    Rgb top, bottom;
    double fontScale;  // of the cell height
    double outline;    // of the cell height
};

// Every digit of a sheet gets the size at which "0" fills the cell (less the outline), so the
// row reads evenly and the narrow "1" is not blown up.
// maxInk: the widest a character may be, outline included, as a fraction of the cell; the
// digit pictures are laid out 10 % closer than their width, so a wide "4" would run into its
// neighbours.
void drawDigit(cairo_t* cr, const std::string& ch, double x, double w, double h, const GlyphStyle& st,
               double maxInk = 1.0) {
    double ow = std::max(1.0, h * st.outline);
    double boxW = (w - 2 * ow - 1) * st.fontScale, boxH = (h - 2 * ow - 1) * st.fontScale;
    double size = fitTextSize(cr, "0", FontKind::Title, boxW, boxH);
    // wide cells get chunkier digits rather than big gaps between them
    double inkW = textWidth(cr, "0", FontKind::Title, size);
    double stretch = inkW > 0 ? std::clamp(boxW * 0.85 / inkW, 1.0, 1.35) : 1.0;
    double chW = textWidth(cr, ch, FontKind::Title, size);
    if (chW > 0 && chW * stretch + 2 * ow > maxInk * w) stretch = std::max(0.7, (maxInk * w - 2 * ow) / chW);
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, 0);
    cairo_scale(cr, stretch, 1);
    drawTextGradient(cr, ch, FontKind::Title, size, 0, h / 2, st.top, st.bottom, ow / stretch, (w - 1) / stretch);
    cairo_restore(cr);
}

void glyphSheet(Jobs& jobs, const std::string& path, int gw, int gh, GlyphStyle st, double maxInk = 1.0) {
    jobs.image(path, gw * 10, gh, [gw, st, maxInk](cairo_t* cr, double w, double h) {
        for (int d = 0; d < 10; ++d) drawDigit(cr, std::to_string(d), d * gw, gw, h, st, maxInk);
    });
}

void digitPictures(Jobs& jobs, const std::string& key, int gw, int gh, GlyphStyle st) {
    for (int d = 0; d < 10; ++d) {
        std::string ch = std::to_string(d);
        jobs.image(key + ch + ".png", gw, gh, [ch, st](cairo_t* cr, double w, double h) { drawDigit(cr, ch, 0, w, h, st, 0.88); });
    }
    jobs.image(key + "p.png", gw, gh, [st](cairo_t* cr, double w, double h) {
        double r = h * 0.1;
        pathCircle(cr, w / 2, h * 0.78, r);
        softFill(cr, st.top, h * 0.78 - r, h * 0.78 + r, std::max(1.0, h * st.outline));
    });
}

}  // namespace

void registerJobs(Jobs& jobs) {
    jobs.previewName = "fonts_and_digits";
    const Rgb white = {1, 1, 1};
    // shots left and prop counts: small, so white with a heavy outline that reads on the navy
    // plate and on the red badges alike
    glyphSheet(jobs, "fonts/digital_step.png", 14, 15, {white, hex(0xfff0b0), 1.0, 0.14});
    glyphSheet(jobs, "fonts/digital_score.png", 19, 27, {hex(0xfff3a0), hex(0xffb020), 0.95, 0.08});
    glyphSheet(jobs, "fonts/digital.png", 39, 41, {hex(0xffe070), hex(0xff5a2a), 0.95, 0.08});
    glyphSheet(jobs, "fonts/digital_delay_time.png", 23, 26, {hex(0xff7060), hex(0xc01a1a), 0.95, 0.07});
    // story and level in the victory dialog: the labels stand 70 apart with the dash between,
    // so a two-digit level keeps its ink in the middle 21 of each 31-wide cell to leave the
    // dash room
    glyphSheet(jobs, "fonts/digital_level.png", 31, 29, {hex(0x8ac8ff), hex(0x2a62d0), 0.98, 0.08}, 0.68);
    glyphSheet(jobs, "fonts/digital_starcount.png", 27, 28, {hex(0xfff6b0), hex(0xffc020), 0.98, 0.08});
    // the floating points over the board, shown at 0.7: a three-digit value stays inside the
    // bubble it rose from, with an outline heavy enough for every backdrop
    digitPictures(jobs, "source/g", 19, 29, {hex(0xfff3a0), hex(0xffa020), 0.95, 0.1});
    // the victory dialog's score, on its cream panel: a deep blue that reads there, narrow
    // enough for six digits from the panel's middle to its rim
    digitPictures(jobs, "source/w", 30, 40, {hex(0x8ac8ff), hex(0x2a62d0), 0.95, 0.08});
}

}  // namespace art
