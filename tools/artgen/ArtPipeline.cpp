// Art pipeline driver: renders registered frames, packs them into atlases, writes PNG + plist,
// standalone pictures, text files and one contact sheet per atlas for review.
#include "ArtPipeline.h"
#include "ArtFonts.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace art {

// An empty texture name becomes the base name plus ".png". Each call adds a sheet, even for a base
// that was used before.
Sheet& Jobs::sheet(const std::string& base, const std::string& texture) {
    sheets.push_back(Sheet{base, texture.empty() ? base + ".png" : texture, {}});
    return sheets.back();
}

namespace {

const int kBorder = 1;  // extruded edge around every frame against filtering bleed

// The caller owns the returned surface and has to destroy it. The picture starts fully transparent
// and stays so when there is no draw function.
cairo_surface_t* renderPicture(int w, int h, const DrawFn& fn) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    if (fn) fn(cr, w, h);
    cairo_destroy(cr);
    // Finishes pending drawing, so that opaqueTrim and the copying helpers can read the pixels
    // directly.
    cairo_surface_flush(s);
    return s;
}

void ensureDir(const fs::path& file) {
    std::error_code ec;
    // An error is not reported here; it shows when the write that follows fails to open its file.
    fs::create_directories(file.parent_path(), ec);
}

bool writePng(cairo_surface_t* s, const fs::path& path) {
    ensureDir(path);
    if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool writeText(const fs::path& path, const std::string& body) {
    ensureDir(path);
    std::ofstream f(path, std::ios::binary);
    f << body;
    // A stream that failed to open is also in the failed state, so this catches a bad path as
    // well.
    if (!f) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Copies a frame into the atlas at (x, y) and repeats its outermost pixels into the border.
void blitExtruded(cairo_surface_t* atlas, cairo_surface_t* pic, int x, int y) {
    unsigned char* dst = cairo_image_surface_get_data(atlas);
    int dstride = cairo_image_surface_get_stride(atlas);
    int aw = cairo_image_surface_get_width(atlas), ah = cairo_image_surface_get_height(atlas);
    const unsigned char* src = cairo_image_surface_get_data(pic);
    int sstride = cairo_image_surface_get_stride(pic);
    int w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
    // The loops run one border past each side and clamp the source position. For a picture 3
    // pixels wide, dx goes -1, 0, 1, 2, 3 and reads columns 0, 0, 1, 2, 2, so the corners are
    // filled as well. Target pixels outside the atlas are skipped.
    for (int dy = -kBorder; dy < h + kBorder; ++dy) {
        int ty = y + dy;
        if (ty < 0 || ty >= ah) continue;
        int sy = std::clamp(dy, 0, h - 1);
        for (int dx = -kBorder; dx < w + kBorder; ++dx) {
            int tx = x + dx;
            if (tx < 0 || tx >= aw) continue;
            int sx = std::clamp(dx, 0, w - 1);
            std::memcpy(dst + ty * dstride + tx * 4, src + sy * sstride + sx * 4, 4);
        }
    }
    // The pixels were changed behind cairo's back; this makes it drop anything it has cached
    // before the atlas is written out.
    cairo_surface_mark_dirty(atlas);
}

// Works character by character, so the "&" of an inserted entity is not escaped again. Quotes stay
// as they are, because the result is used as element text and not inside an attribute.
std::string xmlEscape(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '&') o += "&amp;";
        else if (c == '<') o += "&lt;";
        else if (c == '>') o += "&gt;";
        else o += c;
    }
    return o;
}

// Contact sheet: every item scaled into a cell over a checkerboard, its name printed below.
struct PreviewItem {
    std::string name;
    // Borrowed: copying an item copies only the pointer, so whoever rendered the picture destroys
    // it once, after the contact sheet is drawn.
    cairo_surface_t* pic;
};

void writeContactSheet(const std::string& title, const std::vector<PreviewItem>& items, const fs::path& path) {
    // cells grow with the largest picture so big frames stay legible
    int maxW = 0, maxH = 0;
    for (const auto& it : items) {
        maxW = std::max(maxW, cairo_image_surface_get_width(it.pic));
        maxH = std::max(maxH, cairo_image_surface_get_height(it.pic));
    }
    // The limits keep small frames readable and large ones from blowing up the sheet. If the
    // largest width is 500 and the largest height 100, a cell is 368 wide with a 150 high picture
    // area, and the wider cells mean 5 columns instead of 8.
    const int cellW = std::clamp(maxW + 8, 200, 368), thumbH = std::clamp(maxH + 4, 150, 484);
    const int labelH = 30, cellH = thumbH + labelH, cols = cellW > 300 ? 5 : 8, headH = 40;
    int n = (int)items.size();
    int rows = (n + cols - 1) / cols;
    // With no items the sheet still gets the size of one cell, so the surface is never empty. With
    // fewer items than columns it is only as wide as the items need.
    int W = cellW * std::min(std::max(n, 1), cols), H = headH + std::max(rows, 1) * cellH;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_paint(cr);
    cairo_set_font_face(cr, fontFace(FontKind::Body));
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
    cairo_set_font_size(cr, 20);
    cairo_move_to(cr, 10, 28);
    cairo_show_text(cr, title.c_str());
    for (int i = 0; i < n; ++i) {
        double cx = (i % cols) * cellW, cy = headH + (i / cols) * cellH;
        // checkerboard so transparency and white pictures both show
        for (int by = 0; by < thumbH; by += 10)
            for (int bx = 0; bx < cellW - 4; bx += 10) {
                bool dark = ((bx / 10) + (by / 10)) % 2;
                cairo_set_source_rgb(cr, dark ? 0.78 : 0.88, dark ? 0.78 : 0.88, dark ? 0.8 : 0.9);
                cairo_rectangle(cr, cx + 2 + bx, cy + by, 10, 10);
                cairo_fill(cr);
            }
        int pw = cairo_image_surface_get_width(items[i].pic), ph = cairo_image_surface_get_height(items[i].pic);
        // Small pictures are at most doubled, larger ones shrink to fit with their proportions
        // kept. A 400x100 picture in a 368 wide cell with a 150 high picture area gets min(2, 0.9,
        // 1.46) = 0.9 and is drawn 360x90.
        double sc = std::min({2.0, (cellW - 8.0) / pw, (thumbH - 4.0) / ph});
        cairo_save(cr);
        cairo_translate(cr, cx + (cellW - pw * sc) / 2, cy + (thumbH - ph * sc) / 2);
        cairo_scale(cr, sc, sc);
        cairo_set_source_surface(cr, items[i].pic, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        std::string label = items[i].name + "  " + std::to_string(pw) + "x" + std::to_string(ph);
        double fs = 11;
        // Set again for each item, since a long label before it may have left a smaller size in
        // the context.
        cairo_set_font_size(cr, fs);
        cairo_text_extents_t ex;
        cairo_text_extents(cr, label.c_str(), &ex);
        if (ex.x_advance > cellW - 6) {
            // Text width grows about in step with the font size: a label 388 wide in a 200 wide
            // cell goes from 11 to 11 * 194 / 388 = 5.5. It is then measured again, because the
            // centring below needs the real width.
            fs = fs * (cellW - 6) / ex.x_advance;
            cairo_set_font_size(cr, fs);
            cairo_text_extents(cr, label.c_str(), &ex);
        }
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
        cairo_move_to(cr, cx + (cellW - ex.x_advance) / 2, cy + thumbH + 18);
        cairo_show_text(cr, label.c_str());
    }
    cairo_destroy(cr);
    writePng(s, path);
    cairo_surface_destroy(s);
}

// The trimmed part of a rendered picture as a picture of its own.
cairo_surface_t* cutOut(cairo_surface_t* pic, const Trim& t) {
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, t.w, t.h);
    cairo_surface_flush(out);
    const unsigned char* src = cairo_image_surface_get_data(pic);
    unsigned char* dst = cairo_image_surface_get_data(out);
    const int sstride = cairo_image_surface_get_stride(pic), dstride = cairo_image_surface_get_stride(out);
    // Copied row by row because the two surfaces can have different strides. The trim must lie
    // inside the picture; nothing here checks it.
    for (int y = 0; y < t.h; ++y) std::memcpy(dst + y * dstride, src + (t.y + y) * sstride + t.x * 4, (size_t)t.w * 4);
    cairo_surface_mark_dirty(out);
    return out;
}

// Duplicate names and frames that do not fit return false before any file is written. After that
// the atlas comes first, and its plist is written only if the atlas was. The contact sheet is
// drawn in either case and does not affect the result.
bool buildSheet(const Sheet& sheet, const fs::path& assets, const fs::path& preview) {
    std::set<std::string> seen;
    for (const Frame& f : sheet.frames) {
        // Frame names become the keys of the plist's frames dictionary, where each must be unique.
        if (!seen.insert(f.name).second) {
            std::fprintf(stderr, "artgen: %s: duplicate frame %s\n", sheet.base.c_str(), f.name.c_str());
            return false;
        }
    }
    // Every frame is rendered first, so that the sheet packs only the parts of
    // them that show: transparent borders cost texture memory and draw nothing.
    std::vector<PreviewItem> items;
    std::vector<Trim> trims;
    // A copy that carries the trimmed sizes for packing. The sheet itself keeps the full sizes,
    // which the plist needs as sourceSize. items, trims, packed and places all share the index of
    // sheet.frames.
    std::vector<Frame> packed = sheet.frames;
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const Frame& f = sheet.frames[i];
        cairo_surface_t* pic = renderPicture(f.w, f.h, f.draw);
        trims.push_back(opaqueTrim(cairo_image_surface_get_data(pic), cairo_image_surface_get_stride(pic), f.w, f.h));
        packed[i].w = trims.back().w;
        packed[i].h = trims.back().h;
        items.push_back({f.name, pic});
    }
    std::vector<Placement> places;
    int tw = 0, th = 0;
    if (!packFrames(packed, places, tw, th)) {
        std::fprintf(stderr, "artgen: %s: frames do not fit into 2048x2048\n", sheet.base.c_str());
        for (auto& it : items) cairo_surface_destroy(it.pic);
        return false;
    }
    cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
    cairo_surface_flush(atlas);
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        cairo_surface_t* part = cutOut(items[i].pic, trims[i]);
        // The trimmed part is cut out first so that the extruded border repeats the edge of what
        // was packed, not pixels from the full picture.
        blitExtruded(atlas, part, places[i].x, places[i].y);
        cairo_surface_destroy(part);
    }
    bool ok = writePng(atlas, assets / sheet.texture) &&
              writeText(assets / (sheet.base + ".plist"), plistForSheet(sheet, places, tw, th, &trims));
    std::vector<PreviewItem> sorted = items;
    std::sort(sorted.begin(), sorted.end(), [](const PreviewItem& a, const PreviewItem& b) { return a.name < b.name; });
    std::string stem = sheet.base;
    // Keeps all contact sheets directly in the preview directory: a base "ui/menu" gives
    // "ui_menu.png".
    std::replace(stem.begin(), stem.end(), '/', '_');
    writeContactSheet(sheet.base + ".plist  (" + sheet.texture + " " + std::to_string(tw) + "x" +
                          std::to_string(th) + ", " + std::to_string(items.size()) + " frames)",
                      sorted, preview / (stem + ".png"));
    for (auto& it : items) cairo_surface_destroy(it.pic);
    cairo_surface_destroy(atlas);
    return ok;
}

}  // namespace

// Returns false when no width can hold all frames, and then leaves out, texW and texH untouched.
// An empty list succeeds with an 8x8 texture.
bool packFrames(const std::vector<Frame>& frames, std::vector<Placement>& out, int& texW, int& texH) {
    // Every sheet width up to the largest texture every device takes, in steps
    // of 32; the packing whose used rows and columns make the fewest texels
    // wins. A power-of-two square would waste what a sheet does not fill:
    // textures are sampled clamped and without mipmaps, so any size will do.
    const int kMaxSide = 2048, kStep = 32;
    std::vector<stbrp_rect> rects(frames.size());
    // The packer wants at least as many nodes as the target is wide, or it may round widths up.
    // One buffer for the widest try serves all of them.
    std::vector<stbrp_node> nodes(kMaxSide);
    long long bestArea = -1;
    for (int width = kStep; width <= kMaxSide; width += kStep) {
        // Filled anew for each width, because the packer writes its results into the same
        // rectangles. Sizes include the border on both sides, so a 10x20 frame takes 12x22.
        for (size_t i = 0; i < frames.size(); ++i) {
            rects[i].id = (int)i;
            rects[i].w = frames[i].w + 2 * kBorder;
            rects[i].h = frames[i].h + 2 * kBorder;
            rects[i].x = rects[i].y = 0;
            rects[i].was_packed = 0;
        }
        stbrp_context ctx;
        stbrp_init_target(&ctx, width, kMaxSide, nodes.data(), width);
        stbrp_setup_heuristic(&ctx, STBRP_HEURISTIC_Skyline_BL_sortHeight);
        if (!rects.empty() && !stbrp_pack_rects(&ctx, rects.data(), (int)rects.size())) continue;
        int usedW = 1, usedH = 1;
        for (const auto& r : rects) {
            usedW = std::max(usedW, r.x + r.w);
            usedH = std::max(usedH, r.y + r.h);
        }
        // Only the rows and columns in use are kept, rounded up to 8.
        const int w = std::min(width, (usedW + 7) / 8 * 8), h = std::min(kMaxSide, (usedH + 7) / 8 * 8);
        // On equal areas the earlier, narrower width stays. As an example of the rounding, used
        // columns and rows of 70 and 33 give 72x40, or 2880 texels.
        if (bestArea >= 0 && (long long)w * h >= bestArea) continue;
        bestArea = (long long)w * h;
        texW = w;
        texH = h;
        out.assign(frames.size(), Placement{});
        // The id leads back to the frame's index. Adding the border makes the placement point at
        // the picture itself, with room for the extruded pixels around it.
        for (const auto& r : rects) out[r.id] = Placement{r.x + kBorder, r.y + kBorder};
    }
    return bestArea >= 0;
}

// Reads each pixel as a native 32-bit value with alpha in the top byte, as cairo's ARGB32 stores
// it; the stride is in bytes. Any alpha above zero counts as visible.
Trim opaqueTrim(const unsigned char* argb, int stride, int w, int h) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(argb + (size_t)y * stride);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // A fully transparent picture keeps one pixel, so its frame still gets a place and a plist
    // entry.
    if (x1 < 0) return Trim{0, 0, std::min(w, 1), std::min(h, 1)};
    // One more pixel is kept on each side where the picture has it, so soft edges can still fade
    // out. Visible columns 3 to 5 of 10 become 2 to 6, a width of 5; a column 0 stays at 0.
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(w - 1, x1 + 1);
    y1 = std::min(h - 1, y1 + 1);
    return Trim{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::string plistForSheet(const Sheet& sheet, const std::vector<Placement>& places, int texW, int texH,
                          const std::vector<Trim>* trims) {
    std::vector<size_t> order(sheet.frames.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indexes rather than frames, so each name still finds its own placement and trim. The
    // order of the entries then depends on the names, not on registration.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sheet.frames[a].name < sheet.frames[b].name; });
    std::string tex = fs::path(sheet.texture).filename().string();
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (size_t i : order) {
        const Frame& f = sheet.frames[i];
        const Placement& p = places[i];
        const Trim t = trims ? (*trims)[i] : Trim{0, 0, f.w, f.h};
        // The offset moves the trimmed picture's centre from the frame's, y up.
        const double offX = t.x - (f.w - t.w) / 2.0, offY = (f.h - t.h) / 2.0 - t.y;
        // Example: a 10x10 frame trimmed to 4x6 at (2, 1) has the offset x 2 - 3 = -1 and y 2 - 1
        // = 1. Without trims the offset is 0,0.
        o << "        <key>" << xmlEscape(f.name) << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>{{" << p.x << "," << p.y << "},{" << t.w << "," << t.h
          << "}}</string>\n"
          << "            <key>offset</key>\n            <string>{" << offX << "," << offY << "}</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceColorRect</key>\n            <string>{{" << t.x << "," << t.y << "},{" << t.w << ","
          << t.h << "}}</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << f.w << "," << f.h << "}</string>\n"
          << "        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << tex << "</string>\n"
      << "        <key>size</key>\n        <string>{" << texW << "," << texH << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << tex << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

}  // namespace art

int main(int argc, char** argv) {
    fs::path assets, preview;
    // Arguments are read in pairs: an unknown option is skipped with its value, and a last option
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i];
        if (k == "--assets") assets = argv[i + 1];
        else if (k == "--preview") preview = argv[i + 1];
    }
    if (assets.empty() || preview.empty()) {
        std::fprintf(stderr, "usage: %s --assets DIR --preview DIR\n", argv[0]);
        return 2;
    }
    if (!art::fontsAvailable()) return 1;
    art::Jobs jobs;
    art::registerJobs(jobs);
    bool ok = true;
    // The build stands left of the &&, so one failed sheet does not keep the others from being
    // built. Images and texts below follow the same pattern.
    for (const auto& sh : jobs.sheets) ok = art::buildSheet(sh, assets, preview) && ok;
    std::vector<art::PreviewItem> items;
    for (const auto& im : jobs.images) {
        cairo_surface_t* pic = art::renderPicture(im.w, im.h, im.draw);
        ok = art::writePng(pic, assets / im.path) && ok;
        // The surface is kept alive until the shared contact sheet has been drawn.
        items.push_back({im.path, pic});
    }
    if (!items.empty())
        art::writeContactSheet(jobs.previewName + " (standalone pictures)", items,
                               preview / (jobs.previewName + ".png"));
    for (auto& it : items) cairo_surface_destroy(it.pic);
    for (const auto& pv : jobs.previews) {
        cairo_surface_t* pic = art::renderPicture(pv.w, pv.h, pv.draw);
        // Preview pictures are only for viewing, so a failed write is printed but leaves the exit
        // code alone.
        art::writePng(pic, preview / pv.path);
        cairo_surface_destroy(pic);
    }
    for (const auto& t : jobs.texts) ok = art::writeText(assets / t.path, t.text) && ok;
    return ok ? 0 : 1;
}
