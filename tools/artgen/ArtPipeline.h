// Art pipeline: a generator registers frames, standalone pictures and text files; the driver
// renders them with cairo, packs frames into atlases with their plist and writes contact sheets.
#pragma once

#include <cairo.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace art {

// Draws one picture into a cleared surface of w × h pixels (cairo's y axis points down).
using DrawFn = std::function<void(cairo_t* cr, double w, double h)>;

struct Frame {
    std::string name;
    int w = 0, h = 0;
    DrawFn draw;
};

// A texture atlas: "<base>.plist" plus its texture (default "<base>.png").
struct Sheet {
    std::string base;
    std::string texture;
    std::vector<Frame> frames;
    void add(const std::string& name, int w, int h, DrawFn fn) { frames.push_back({name, w, h, std::move(fn)}); }
};

struct ImageFile {
    std::string path;
    int w = 0, h = 0;
    DrawFn draw;
};

struct TextFile {
    std::string path;
    std::string text;
};

struct Jobs {
    std::string previewName;  // stem of the contact sheet of the standalone pictures
    std::deque<Sheet> sheets;  // deque: references to earlier sheets stay valid
    std::vector<ImageFile> images;
    std::vector<TextFile> texts;
    std::vector<ImageFile> previews;  // review pictures written only to the preview directory

    Sheet& sheet(const std::string& base, const std::string& texture = "");
    void image(const std::string& path, int w, int h, DrawFn fn) { images.push_back({path, w, h, std::move(fn)}); }
    void text(const std::string& path, const std::string& body) { texts.push_back({path, body}); }
    void preview(const std::string& name, int w, int h, DrawFn fn) { previews.push_back({name, w, h, std::move(fn)}); }
};

// Every generator executable defines this one function.
void registerJobs(Jobs& jobs);

// Shared by the driver and the tests: packed placement of a frame.
struct Placement {
    int x = 0, y = 0;
};
// Packs rectangles (with a 1-pixel border each side) into the texture of fewest texels, up to
// 2048 × 2048, trying every width in steps of 32. Returns false when they do not fit.
bool packFrames(const std::vector<Frame>& frames, std::vector<Placement>& out, int& texW, int& texH);

// Where a frame's picture sits inside its full size once its transparent
// border is cut away (the whole frame when nothing could be cut).
struct Trim {
    int x = 0, y = 0, w = 0, h = 0;  // from the frame's top left, cairo's y down
};
// The smallest box holding every texel that is not fully transparent, widened
// by the one transparent texel around it that smooth sampling at its edge reads.
// argb: premultiplied 32-bit rows of `stride` bytes. A blank picture keeps one texel.
Trim opaqueTrim(const unsigned char* argb, int stride, int w, int h);

// trims: one per frame, or null for frames stored whole.
std::string plistForSheet(const Sheet& sheet, const std::vector<Placement>& places, int texW, int texH,
                          const std::vector<Trim>* trims = nullptr);

}  // namespace art
