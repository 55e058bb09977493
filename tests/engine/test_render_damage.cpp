// Which window rectangles a frame must draw again after the frame before: the
// recorded quads of two frames compared, without GL. A pixel left out of the
// damage keeps the old frame's colour on screen, so every case checks that the
// pixels that change are covered and, where it matters, that far ones are not.
#include <gtest/gtest.h>
#include <functional>
#include <vector>
#include "engine/Texture2D.h"
#include "engine/render/FrameDamage.h"
#include "test_render_support.h"

using namespace engine;

namespace {

// Builds pairs of frame records from hand-made quads, passes them to computeDamage and tests the
// returned rectangles with covers and touches. The design size equals the default window, so a
// quad's coordinates are also its pixel coordinates. The cases run from no damage through local
// damage to a redraw of the whole window.
const Size kDesign(540, 960);

// The position is the bottom left corner; v runs from 1 at the bottom to 0 at the top. The
// vertices are white, so alpha is the only colour value a case can vary.
Quad quadAt(float x, float y, float w, float h, uint8_t alpha = 255) {
    Quad q;
    q.bl = {x, y, 255, 255, 255, alpha, 0.f, 1.f};
    q.br = {x + w, y, 255, 255, 255, alpha, 1.f, 1.f};
    q.tl = {x, y + h, 255, 255, 255, alpha, 0.f, 0.f};
    q.tr = {x + w, y + h, 255, 255, 255, alpha, 1.f, 0.f};
    return q;
}

// A null texture stands for a solid quad. The pointer is borrowed: whoever creates a texture
// releases it.
struct Drawn {
    Texture2D* texture = nullptr;
    Quad quad;
};

FrameRecord record(const std::vector<Drawn>& quads, const Color4F& clear = Color4F(0, 0, 0, 1),
                   int width = 540, int height = 960) {
    FrameRecord r;
    r.begin(width, height, kDesign, clear);
    // Quads go in one at a time with the same blend, so two records differ only in quads,
    // textures, clear colour or window size.
    for (const Drawn& d : quads) r.add(d.texture, &d.quad, 1, BlendFunc::ALPHA_NON_PREMULTIPLIED, nullptr);
    return r;
}

// Rectangles are half-open, and several may cover the area jointly. An empty area counts as
// covered.
bool covers(const std::vector<PixelRect>& damage, const PixelRect& area) {
    // Every pixel of the area lies in some rectangle (checked on a 1-pixel grid).
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x) {
            bool in = false;
            for (const PixelRect& r : damage) in = in || (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1);
            if (!in) return false;
        }
    return true;
}

// One shared pixel is enough, so this is not the opposite of covers: a half-covered area is
// touched but not covered.
bool touches(const std::vector<PixelRect>& damage, const PixelRect& area) {
    for (const PixelRect& r : damage)
        if (r.intersects(area)) return true;
    return false;
}

}  // namespace

class DamageTest : public render_test::RenderTest {};

TEST_F(DamageTest, CoversWhatChangedAndLeavesTheRestAlone) {
    const Drawn a{nullptr, quadAt(10, 10, 20, 20)}, b{nullptr, quadAt(200, 400, 30, 30)},
        far{nullptr, quadAt(480, 900, 20, 20)};
    const PixelRect aArea{10, 10, 30, 30}, bArea{200, 400, 230, 430}, farArea{480, 900, 500, 920};
    struct Case {
        const char* what;
        std::vector<Drawn> before, now;
        std::vector<PixelRect> mustCover, mustNotTouch;
    };
    // A moved quad damages two places, since its old one must be repainted as well: 200..230 and
    // 260..290. Swapping two overlapping quads changes only their overlap, here 15..30 on both
    // axes.
    const Case cases[] = {
        {"nothing changed", {a, b, far}, {a, b, far}, {}, {aArea, bArea, farArea}},
        {"one quad moved", {a, b, far}, {a, {nullptr, quadAt(260, 400, 30, 30)}, far},
         {bArea, {260, 400, 290, 430}}, {aArea, farArea}},
        {"one quad faded", {a, b, far}, {a, {nullptr, quadAt(200, 400, 30, 30, 128)}, far}, {bArea}, {aArea, farArea}},
        {"a quad added in the middle", {a, far}, {a, b, far}, {bArea}, {aArea, farArea}},
        {"a quad removed from the middle", {a, b, far}, {a, far}, {bArea}, {aArea, farArea}},
        {"two overlapping quads drawn the other way round", {a, {nullptr, quadAt(15, 15, 20, 20)}, far},
         {{nullptr, quadAt(15, 15, 20, 20)}, a, far}, {{15, 15, 30, 30}}, {farArea}},
        {"the last quad gone", {a, b, far}, {a, b}, {farArea}, {aArea, bArea}},
    };
    for (const Case& c : cases) {
        std::vector<PixelRect> damage = computeDamage(record(c.before), record(c.now));
        EXPECT_LE(damage.size(), kMaxDamageRects) << c.what;
        for (const PixelRect& r : c.mustCover) EXPECT_TRUE(covers(damage, r)) << c.what;
        for (const PixelRect& r : c.mustNotTouch) EXPECT_FALSE(touches(damage, r)) << c.what;
        // With nothing to cover, the frames are identical and even one rectangle would be needless
        // drawing.
        if (c.mustCover.empty()) {
            EXPECT_TRUE(damage.empty()) << c.what;
        }
    }
}

TEST_F(DamageTest, ANewPictureInTheSameTextureIsAChange) {
    std::vector<uint8_t> red(4 * 4 * 4, 255), blue(4 * 4 * 4, 255);
    // Clears green and blue in one picture, red and green in the other; alpha stays 255 in both.
    for (size_t i = 0; i < red.size(); i += 4) red[i + 1] = red[i + 2] = 0, blue[i] = blue[i + 1] = 0;
    auto* tex = new Texture2D();
    ASSERT_TRUE(tex->initWithRGBA(red.data(), 4, 4));
    // Must be recorded before the second upload: pointer and quad are the same in both frames, so
    // only what the record took from the texture at this moment can reveal the change.
    FrameRecord before = record({{tex, quadAt(100, 100, 40, 40)}});
    ASSERT_TRUE(tex->initWithRGBA(blue.data(), 4, 4));  // a label re-rendered into its texture
    std::vector<PixelRect> damage = computeDamage(before, record({{tex, quadAt(100, 100, 40, 40)}}));
    EXPECT_TRUE(covers(damage, {100, 100, 140, 140}));
    // The counter-check: two records made after the upload must compare equal, or a textured quad
    // would be redrawn every frame.
    EXPECT_TRUE(computeDamage(record({{tex, quadAt(100, 100, 40, 40)}}), record({{tex, quadAt(100, 100, 40, 40)}}))
                    .empty());
    tex->release();
}

TEST_F(DamageTest, AnotherWindowOrClearColourOrMostOfTheWindowIsAWholeRedraw) {
    std::vector<Drawn> few = {{nullptr, quadAt(10, 10, 20, 20)}};
    std::vector<Drawn> scattered, moved;
    for (int i = 0; i < 40; ++i) {
        // Eight columns by five rows of 60 x 180 quads cover 432000 of the 518400 pixels, about 83
        // percent. Moving each by one pixel therefore affects most of the window.
        scattered.push_back({nullptr, quadAt((float)(i % 8) * 65, (float)(i / 8) * 190, 60, 180)});
        moved.push_back({nullptr, quadAt((float)(i % 8) * 65 + 1, (float)(i / 8) * 190, 60, 180)});
    }
    struct Case {
        const char* what;
        FrameRecord before, now;
    };
    const Case cases[] = {
        {"the window was resized", record(few), record(few, Color4F(0, 0, 0, 1), 600, 960)},
        {"another clear colour", record(few), record(few, Color4F(1, 1, 1, 1))},
        {"everything moved", record(scattered), record(moved)},
        {"the frame before drew nothing yet", FrameRecord(), record(few)},
    };
    for (const Case& c : cases) {
        std::vector<PixelRect> damage = computeDamage(c.before, c.now);
        ASSERT_EQ(damage.size(), 1u) << c.what;
        // The rectangle must be the new frame's window: after the resize that is 600 x 960, not
        // the earlier 540 x 960.
        EXPECT_TRUE(damage[0] == c.now.window()) << c.what;
    }
}
