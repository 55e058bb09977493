// What the generated pictures show, read back from the packed sheets: animation frames
// that stay inside their frame and keep their size from frame to frame, so nothing is cut
// at an edge or jumps while it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Plist.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = BA_TEST_ASSETS;

// The painted part of a frame in the frame's own pixels (y down), the untrimmed size
// around it; empty when the frame is fully transparent.
struct Ink {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
    int w = 0, h = 0;
    bool found = false;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
    bool empty() const { return x1 < x0; }
};

// One packed sheet: its frame table and its decoded texture.
class PackedSheet {
public:
    explicit PackedSheet(const std::string& plist) {
        const fs::path path = kAssets / plist;
        if (!engine::parsePlistFile(path.string(), m_root)) return;
        const std::string texture = m_root["metadata"]["textureFileName"].asString();
        m_bLoaded = engine::decodeImageFile((path.parent_path() / texture).string(), m_tPixels);
    }
    bool loaded() const { return m_bLoaded; }

    // Pixels with alpha above `threshold` count as ink.
    Ink ink(const std::string& frame, int threshold = 16) const {
        Ink out;
        const engine::PlistValue& d = m_root["frames"][frame];
        int x, y, w, h, sw, sh;
        float ox = 0, oy = 0;
        if (std::sscanf(d["frame"].asString().c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) != 4) return out;
        if (std::sscanf(d["sourceSize"].asString().c_str(), "{%d,%d}", &sw, &sh) != 2) sw = w, sh = h;
        std::sscanf(d["offset"].asString().c_str(), "{%f,%f}", &ox, &oy);
        const bool rotated = d["rotated"].asBool(false);
        out.found = true;
        out.w = sw;
        out.h = sh;
        // The trimmed part's top-left inside the untrimmed picture (offset: y up).
        const int left = (int)((sw - w) / 2.f + ox + 0.5f), top = (int)((sh - h) / 2.f - oy + 0.5f);
        const int tw = rotated ? h : w, th = rotated ? w : h;  // size in the texture
        out.x0 = sw, out.y0 = sh;
        for (int ty = 0; ty < th; ++ty)
            for (int tx = 0; tx < tw; ++tx) {
                const size_t at = ((size_t)(y + ty) * m_tPixels.width + (x + tx)) * 4 + 3;
                if (at >= m_tPixels.rgba.size() || m_tPixels.rgba[at] <= threshold) continue;
                // A rotated frame is stored a quarter turn clockwise.
                const int fx = left + (rotated ? ty : tx), fy = top + (rotated ? h - 1 - tx : ty);
                out.x0 = std::min(out.x0, fx);
                out.y0 = std::min(out.y0, fy);
                out.x1 = std::max(out.x1, fx);
                out.y1 = std::max(out.y1, fy);
            }
        return out;
    }

private:
    engine::PlistValue m_root;
    engine::ImageData m_tPixels;
    bool m_bLoaded = false;
};

std::string numbered(const char* pattern, int n) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

class ArtPictures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kAssets / "game/Game.plist")) GTEST_SKIP() << "no generated art in " << kAssets;
    }
};

// Pictures that must keep clear of their frame's edge: a wing, a ring, a blast or a cloud's
// top that reaches the edge is cut off on screen.
TEST_F(ArtPictures, AnimationFramesStayInsideTheirFrame) {
    struct Case { const char* sheet; const char* pattern; int first, last; };
    const Case cases[] = {
        {"source/Start_Source.plist", "Bird_Start_%04d.png", 1, 8},
        {"effect/Game_Animate.plist", "clean_effect_%04d.png", 0, 8},
        {"effect/Bomb_Effect.plist", "bomb_effect_%04d.png", 1, 8},
        {"source/Level_Source.plist", "Cloud.png", 0, 0},
        {"game/Game.plist", "yun1.png", 0, 0},
        {"game/Game.plist", "yun2.png", 0, 0},
    };
    for (const Case& c : cases) {
        PackedSheet sheet(c.sheet);
        ASSERT_TRUE(sheet.loaded()) << c.sheet;
        for (int n = c.first; n <= c.last; ++n) {
            const std::string name = numbered(c.pattern, n);
            const Ink ink = sheet.ink(name);
            ASSERT_TRUE(ink.found) << name;
            if (ink.empty()) continue;
            EXPECT_GE(ink.x0, 1) << name << " touches its left edge";
            EXPECT_GE(ink.y0, 1) << name << " touches its top edge";
            EXPECT_LE(ink.x1, ink.w - 2) << name << " touches its right edge";
            EXPECT_LE(ink.y1, ink.h - 2) << name << " touches its bottom edge";
        }
    }
}

// An expression's frames take the place of the animal's board picture when it falls
// (and back), so they keep its width: an animal shrunk to make room for a hop or an open
// jaw pops smaller as the animation starts and wider again when it ends.
TEST_F(ArtPictures, ExpressionFramesKeepTheBoardPicturesWidth) {
    PackedSheet board("animal/Buff_Source.plist"), anim("animal/SpriteAnimation.plist");
    ASSERT_TRUE(board.loaded() && anim.loaded());
    const char* const animals[6][2] = {{"Bird", "xiaoniao.png"}, {"Dolphin", "haitun.png"}, {"Duck", "yazi.png"},
                                       {"Crocodile", "eyu.png"}, {"Rabbit", "tuzi.png"}, {"Pig", "xiaozhu.png"}};
    for (const auto& a : animals) {
        const Ink still = board.ink(a[1]);
        ASSERT_TRUE(still.found && !still.empty()) << a[1];
        for (const char* expr : {"Angry", "Smile", "Sorrow", "Wink"})
            for (int n = 1; n <= 6; ++n) {
                const std::string name = std::string(a[0]) + "/" + expr + "/" + expr + numbered("%04d.png", n);
                const Ink ink = anim.ink(name);
                ASSERT_TRUE(ink.found && !ink.empty()) << name;
                // a falling tear may run just beside a narrow face
                const int wider = std::string(expr) == "Sorrow" ? 4 : 2;
                EXPECT_GE(ink.width(), still.width() - 2) << name << " beside " << a[1];
                EXPECT_LE(ink.width(), still.width() + wider) << name << " beside " << a[1];
            }
    }
}

}  // namespace
