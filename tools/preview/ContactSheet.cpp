// Before/after contact sheet: each row shows one picture as it was (left) and as it is
// (right), cut out of two asset trees by sheet and frame name, or taken from two screenshot
// files. Small frames are enlarged so a reviewer sees their edges.
//
//   bubble-ark-contact --before DIR --after DIR --out FILE [--title TEXT] ITEM...
//   ITEM: frame SHEET.plist FRAME.png | file PATH.png | pair LABEL BEFORE.png AFTER.png
//         | scale S (enlargement of the items that follow; 0 = automatic)
//   bubble-ark-contact --grid COLUMNS --out FILE [--title TEXT] [scale S] shot LABEL PATH.png...
//         one picture per cell, COLUMNS to a row, each with its label (a sheet of screens)
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// An empty pointer still has to be given the deleter, since a unique_ptr with a function pointer
// deleter has no default constructor. The deleter is not called for null.
SurfacePtr noSurface() { return SurfacePtr(nullptr, cairo_surface_destroy); }

SurfacePtr loadPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed load through the status of a returned surface, not through null. That
    // surface is released here and turned into an empty pointer, which is what callers test for.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return noSurface();
    }
    return SurfacePtr(s, cairo_surface_destroy);
}

// A file that cannot be opened gives an empty string, which cutFrame treats as a missing sheet.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Where one frame lies in its texture and where its trimmed part sits in the full picture.
struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;      // in the texture (unrotated size)
    int ox = 0, oy = 0, sw = 0, sh = 0;  // trimmed part's place in the source picture, source size
    bool rotated = false;
};

// Finds the frame by text search, without parsing the XML. The result is false when the name or
// its rectangle is not found; the other entries are optional. `texture` is changed only if the
// plist names one.
bool findFrame(const std::string& plist, const std::string& frame, FrameRect& out, std::string& texture) {
    // Matching the whole tag keeps "a.png" from hitting "banana.png".
    const std::string key = "<key>" + frame + "</key>";
    size_t at = plist.find(key);
    if (at == std::string::npos) return false;
    // The frame's entry is taken to end at the first closing dict after its name, so the patterns
    // below cannot pick up values of a later frame.
    size_t end = plist.find("</dict>", at);
    const std::string body = plist.substr(at, end - at);
    std::smatch m;
    // Either key spelling is accepted, but the numbers must stand without spaces, as in
    // {{40,8},{64,32}}.
    const std::regex rect(R"(<key>(?:frame|textureRect)</key>\s*<string>\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\}</string>)");
    if (!std::regex_search(body, m, rect)) return false;
    out.x = std::stoi(m[1]);
    out.y = std::stoi(m[2]);
    out.w = std::stoi(m[3]);
    out.h = std::stoi(m[4]);
    out.rotated = std::regex_search(body, std::regex(R"(<key>(?:rotated|textureRotated)</key>\s*<true/>)"));
    // Without trim entries the frame counts as untrimmed: no offset, and a source size equal to
    // its own.
    out.ox = out.oy = 0;
    out.sw = out.w;
    out.sh = out.h;
    const std::regex colorRect(R"(<key>sourceColorRect</key>\s*<string>\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\}</string>)");
    if (std::regex_search(body, m, colorRect)) {
        out.ox = std::stoi(m[1]);
        out.oy = std::stoi(m[2]);
    }
    const std::regex size(R"(<key>(?:sourceSize|spriteSourceSize)</key>\s*<string>\{(\d+),(\d+)\}</string>)");
    if (std::regex_search(body, m, size)) {
        out.sw = std::stoi(m[1]);
        out.sh = std::stoi(m[2]);
    }
    std::smatch t;
    // The texture name is searched in the whole plist, not just in the frame's own entry.
    if (std::regex_search(plist, t, std::regex(R"(<key>textureFileName</key>\s*<string>([^<]+)</string>)")))
        texture = t[1];
    return true;
}

// The frame as a picture of its full source size, trimmed margins transparent again.
SurfacePtr cutFrame(const std::string& tree, const std::string& sheet, const std::string& frame) {
    const std::string plistPath = tree + "/" + sheet;
    const std::string plist = readFile(plistPath);
    FrameRect r;
    std::string texture;
    if (plist.empty() || !findFrame(plist, frame, r, texture)) return noSurface();
    const std::string dir = plistPath.substr(0, plistPath.find_last_of('/') + 1);
    if (texture.empty()) texture = sheet.substr(sheet.find_last_of('/') + 1, sheet.size()) + ".png";
    SurfacePtr tex = loadPng(dir + texture);
    if (!tex) return noSurface();
    // A new ARGB32 surface starts fully transparent, so the margins need no clearing.
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.sw, r.sh);
    cairo_t* cr = cairo_create(out);
    // From here the origin is the corner of the trimmed part, and the drawing below counts from
    // it.
    cairo_translate(cr, r.ox, r.oy);
    if (r.rotated) {  // stored turned a quarter clockwise: width and height swapped in the texture
        cairo_translate(cr, 0, r.w);
        cairo_rotate(cr, -M_PI / 2);
        cairo_set_source_surface(cr, tex.get(), -r.x, -r.y);
        cairo_rectangle(cr, 0, 0, r.h, r.w);
    } else {
        // The negative offset brings the frame's corner in the texture to the origin: a frame at
        // 40,8 shifts the texture by -40,-8. The rectangle then keeps neighbouring frames out.
        cairo_set_source_surface(cr, tex.get(), -r.x, -r.y);
        cairo_rectangle(cr, 0, 0, r.w, r.h);
    }
    cairo_fill(cr);
    cairo_destroy(cr);
    return SurfacePtr(out, cairo_surface_destroy);
}

// One line of the sheet, or one cell of the grid, where a "shot" fills only `after`. An empty
// surface stands for a picture that could not be loaded. The surfaces make a Row movable but not
// copyable, hence the std::move in main.
struct Row {
    std::string label;
    SurfacePtr before = noSurface(), after = noSurface();
    // main replaces the 0 before it stores the row, so the drawing code gets a positive scale.
    double scale = 0;
};

double autoScale(const Row& row) {
    // Starting from 1 avoids a division by zero when both pictures are missing.
    int w = 1, h = 1;
    for (cairo_surface_t* s : {row.before.get(), row.after.get()}) {
        if (!s) continue;
        w = std::max(w, cairo_image_surface_get_width(s));
        h = std::max(h, cairo_image_surface_get_height(s));
    }
    const double fit = std::min(520.0 / w, 520.0 / h);  // each side at most 520 px
    // Rounds down to quarter steps and holds the result between 0.25 and 4. A 300 px side fits
    // 1.73 times and gets 1.5; a 100 px side fits 5.2 times and gets 4. A 3000 px side is raised
    // to 0.25 and takes 750 px.
    return std::max(0.25, std::min(4.0, std::floor(fit * 4) / 4));
}

// Backs the pictures with 12 px squares so that transparent parts can be told from light ones.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // Cuts off the squares that overhang the right and bottom edges. The clip would also limit
    // later drawing, so the save and restore around it are needed.
    cairo_clip(cr);
    for (int j = 0; j * 12 < h; ++j)
        for (int i = 0; i * 12 < w; ++i) {
            const double g = ((i + j) % 2) ? 0.78 : 0.88;
            cairo_set_source_rgb(cr, g, g, g + 0.02);
            cairo_rectangle(cr, x + i * 12, y + j * 12, 12, 12);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// `y` is the baseline, so the letters stand above it. The colour stays set as the context's source
// afterwards.
void text(cairo_t* cr, const std::string& s, double x, double y, double size) {
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, 0.15, 0.12, 0.2);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

// `cw` and `ch` are the size of the cell on the sheet, already scaled, and may exceed the scaled
// picture. A null surface leaves the board with a note on it, so a missing picture still takes its
// place.
void drawCell(cairo_t* cr, cairo_surface_t* s, double x, double y, double cw, double ch, double scale) {
    checkerboard(cr, x, y, cw, ch);
    if (!s) {
        text(cr, "(missing)", x + 8, y + 24, 16);
        return;
    }
    // The scale must be undone before the outline is drawn, or the line would grow with the
    // picture.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, s, 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the source. Nearest
    // keeps enlarged pixels sharp instead of blending them.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    // Half a pixel inwards puts the 1 px line exactly on the outermost pixels of the cell; on
    // whole coordinates it would blur over two.
    cairo_rectangle(cr, x + 0.5, y + 0.5, cw - 1, ch - 1);
    cairo_set_source_rgba(cr, 0.9, 0.2, 0.4, 0.6);  // the frame's edge, to see what it cuts
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Works in two passes, since the surface needs its size up front: the first measures the rows, the
// second draws them with the same steps down the page. Label height and padding must therefore
// agree in both.
bool writeSheet(const std::string& title, const std::vector<Row>& rows, const std::string& path) {
    const double pad = 10, labelH = 22;
    // The 40 is the title band, and the drawing pass starts its `y` at the same value.
    double width = 300, height = 40;
    std::vector<double> cw(rows.size()), ch(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        int w = 1, h = 1;
        // Both sides share one cell size, taken from the larger width and height, so the pair
        // lines up even if the picture changed size.
        for (cairo_surface_t* s : {rows[i].before.get(), rows[i].after.get()}) {
            if (!s) continue;
            w = std::max(w, cairo_image_surface_get_width(s));
            h = std::max(h, cairo_image_surface_get_height(s));
        }
        cw[i] = std::ceil(w * rows[i].scale);
        ch[i] = std::ceil(h * rows[i].scale);
        // Two cells and three gaps across. A 100 by 50 pair at scale 4 gives cells of 400 by 200,
        // a width of 830 and, as the only row, a height of 40 + 22 + 200 + 10 = 272.
        width = std::max(width, cw[i] * 2 + pad * 3);
        height += labelH + ch[i] + pad;
    }
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (int)width, (int)height);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.97);
    cairo_paint(cr);
    text(cr, title + "   (left: before, right: after)", pad, 26, 18);
    double y = 40;
    for (size_t i = 0; i < rows.size(); ++i) {
        char scale[32];
        // Two significant digits, so the label can be rounded: 0.25 prints in full, but 1.25
        // prints as 1.2.
        std::snprintf(scale, sizeof scale, "  x%.2g", rows[i].scale);
        text(cr, rows[i].label + scale, pad, y + 16, 13);
        y += labelH;
        drawCell(cr, rows[i].before.get(), pad, y, cw[i], ch[i], rows[i].scale);
        drawCell(cr, rows[i].after.get(), pad * 2 + cw[i], y, cw[i], ch[i], rows[i].scale);
        y += ch[i] + pad;
    }
    cairo_destroy(cr);
    // A surface that could not be created also ends up here, since Cairo carries its error status
    // into the write. The status has to be read before the surface is destroyed.
    const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    return ok;
}

// The grid sheet: pictures side by side, `columns` to a row, each under its label.
bool writeGrid(const std::string& title, const std::vector<Row>& shots, int columns, const std::string& path) {
    const double pad = 10, labelH = 22;
    // One cell size fits the largest shot, so columns and rows stay aligned. Missing shots do not
    // affect it but still get a labelled cell.
    double cellW = 1, cellH = 1;
    for (const Row& r : shots) {
        if (!r.after) continue;
        cellW = std::max(cellW, std::ceil(cairo_image_surface_get_width(r.after.get()) * r.scale));
        cellH = std::max(cellH, std::ceil(cairo_image_surface_get_height(r.after.get()) * r.scale));
    }
    // Rounds up so that a partly filled last row counts: 7 shots in 3 columns give (7 + 2) / 3 =
    // 3. `columns` must be positive, which main checks before the call.
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    const double width = pad + columns * (cellW + pad), height = 40 + rows * (labelH + cellH + pad);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (int)width, (int)height);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.97);
    cairo_paint(cr);
    text(cr, title, pad, 26, 18);
    for (size_t i = 0; i < shots.size(); ++i) {
        // Fills row by row: with 3 columns, shot 4 lands in column 1 of row 1, both counted from
        // 0.
        const double x = pad + (i % columns) * (cellW + pad), y = 40 + (i / columns) * (labelH + cellH + pad);
        text(cr, shots[i].label, x, y + 16, 13);
        drawCell(cr, shots[i].after.get(), x, y + labelH, cellW, cellH, shots[i].scale);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    return ok;
}

// Returns the exit code for bad arguments, so main can return the call itself; failed writes exit
// with 1.
int usage(const char* me) {
    std::fprintf(stderr,
                 "usage: %s --before DIR --after DIR --out FILE [--title TEXT] ITEM...\n"
                 "  ITEM: frame SHEET.plist FRAME.png | file PATH.png | pair LABEL BEFORE.png AFTER.png"
                 " | scale S\n"
                 "       %s --grid COLUMNS --out FILE [--title TEXT] [scale S] shot LABEL PATH.png...\n",
                 me, me);
    return 2;
}

}  // namespace

// Handles the arguments strictly from left to right and loads pictures as it meets them. --before
// and --after must therefore precede the frame and file items that use them, and a scale applies
// only to items after it.
int main(int argc, char** argv) {
    std::string before, after, out, title = "contact sheet";
    std::vector<Row> rows;
    double scale = 0;
    int columns = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // True when n more arguments follow. If they do not, the option matches no branch and ends
        // up as a bad argument, so argv is not read past its end.
        auto need = [&](int n) { return i + n < argc; };
        if (a == "--before" && need(1)) before = argv[++i];
        else if (a == "--after" && need(1)) after = argv[++i];
        else if (a == "--out" && need(1)) out = argv[++i];
        else if (a == "--title" && need(1)) title = argv[++i];
        else if (a == "scale" && need(1)) scale = std::atof(argv[++i]);
        else if (a == "--grid" && need(1)) columns = std::atoi(argv[++i]);
        else if (a == "shot" && need(2)) {
            Row r;
            r.label = argv[i + 1];
            r.after = loadPng(argv[i + 2]);
            // An unreadable shot is only reported; its row is still added, and the sheet shows it
            // as missing.
            if (!r.after) std::fprintf(stderr, "bubble-ark-contact: cannot read %s\n", argv[i + 2]);
            i += 2;
            r.scale = scale > 0 ? scale : autoScale(r);
            rows.push_back(std::move(r));
        }
        else if (a == "frame" && need(2)) {
            Row r;
            r.label = std::string(argv[i + 2]) + "  (" + argv[i + 1] + ")";
            r.before = cutFrame(before, argv[i + 1], argv[i + 2]);
            r.after = cutFrame(after, argv[i + 1], argv[i + 2]);
            i += 2;
            r.scale = scale > 0 ? scale : autoScale(r);
            rows.push_back(std::move(r));
        } else if (a == "file" && need(1)) {
            Row r;
            r.label = argv[++i];
            r.before = loadPng(before + "/" + r.label);
            r.after = loadPng(after + "/" + r.label);
            r.scale = scale > 0 ? scale : autoScale(r);
            rows.push_back(std::move(r));
        } else if (a == "pair" && need(3)) {
            Row r;
            r.label = argv[i + 1];
            r.before = loadPng(argv[i + 2]);
            r.after = loadPng(argv[i + 3]);
            i += 3;
            r.scale = scale > 0 ? scale : autoScale(r);
            rows.push_back(std::move(r));
        } else {
            std::fprintf(stderr, "bubble-ark-contact: bad argument '%s'\n", a.c_str());
            return usage(argv[0]);
        }
    }
    if (out.empty() || rows.empty()) return usage(argv[0]);
    // A --grid value of zero or less, or one that is not a number, falls through to the
    // before/after sheet. In grid mode just the `after` picture of each row is drawn, whichever
    // item made it.
    if (columns > 0) {
        if (!writeGrid(title, rows, columns, out)) {
            std::fprintf(stderr, "bubble-ark-contact: cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    }
    // Only a row with neither picture gets a warning, and the sheet is still written with exit
    // code 0. A picture missing on one side is marked in its cell alone.
    for (const Row& r : rows)
        if (!r.before && !r.after) std::fprintf(stderr, "bubble-ark-contact: '%s' found in neither tree\n", r.label.c_str());
    if (!writeSheet(title, rows, out)) {
        std::fprintf(stderr, "bubble-ark-contact: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
