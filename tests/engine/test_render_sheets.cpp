// Sprite sheets: plist reading (upright, rotated, trimmed and out-of-sheet
// frames), the quads sprites make from them, and empty sprites for missing input.
#include <gtest/gtest.h>
#include <cmath>
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Plist.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "test_render_support.h"

using namespace engine;

namespace {

// Checks sprite sheets from the plist text through to the pixels a sprite would show. The fixture
// loads the sheet twice: once as named frames in the shared cache, from which sprites are built,
// and once as a plain decoded image that can be read back. A sprite's computeQuad gives corner
// texture coordinates, and the fixture turns those into colours from the decoded image. Two
// sprites can thus be compared by what they show, even when their frames lie in different parts of
// the sheet or are stored turned. The plist reader tests need none of this and run without the
// fixture.
class SheetTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        // The base set-up comes first: it resets the engine and sets the asset root under which
        // the relative file names below are looked up.
        RenderTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("render_sheet.plist");
        // A fatal failure here makes gtest skip the test body, so texel() never runs on an image
        // that failed to load.
        ASSERT_TRUE(m_tSheet.initWithImageFile("render_sheet.png"));
    }
    // The sheet pixel under texture coordinates (u, v), nudged towards (cu, cv)
    // so that a corner samples the texel just inside the quad.
    uint32_t texel(float u, float v, float cu, float cv) {
        const float w = (float)m_tSheet.getWidth(), h = (float)m_tSheet.getHeight();
        // Quad edges fall on texel borders, so a plain floor would read the neighbour on the far
        // sides. With the centre to the right, an edge at 16 gives floor(16.5) = 16; with the
        // centre to the left, an edge at 32 gives floor(31.5) = 31, the last column inside.
        int x = (int)std::floor(u * w + (cu > u ? 0.5f : -0.5f));
        int y = (int)std::floor(v * h + (cv > v ? 0.5f : -0.5f));
        // Rows are stored one after another at 4 bytes a pixel. The index is not range-checked, so
        // the corners must belong to a frame inside the sheet.
        const uint8_t* p = &m_tSheet.getData()[((size_t)y * m_tSheet.getWidth() + x) * 4];
        // Red ends up in the top byte and alpha in the lowest, so opaque blue would read
        // 0x0000ffff. Widening before the shift keeps a red of 128 or more out of the sign bit of
        // an int.
        return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
    }
    // Colours seen at the quad's corners: bl, br, tl, tr.
    std::vector<uint32_t> cornerColours(const Quad& q) {
        // bl and tr are opposite corners, so their midpoint is the quad's centre even when the
        // frame is flipped or turned in the sheet.
        float cu = (q.bl.u + q.tr.u) * 0.5f, cv = (q.bl.v + q.tr.v) * 0.5f;
        return {texel(q.bl.u, q.bl.v, cu, cv), texel(q.br.u, q.br.v, cu, cv),
                texel(q.tl.u, q.tl.v, cu, cv), texel(q.tr.u, q.tr.v, cu, cv)};
    }
    Image m_tSheet;
};

TEST(PlistReader, TreeConversionsAndGeometryStrings) {
    PlistValue root;
    ASSERT_TRUE(parsePlistString(
        "<plist><dict><key>n</key><integer>7</integer><key>r</key><real>0.5</real>"
        "<key>s</key><string>2.5</string><key>t</key><true/><key>a</key><array><string>x</string>"
        "<false/></array><key>d</key><dict><key>k</key><string>v</string></dict></dict></plist>",
        root));
    EXPECT_EQ(root["n"].asInt(), 7);
    EXPECT_FLOAT_EQ(root["r"].asFloat(), 0.5f);
    EXPECT_FLOAT_EQ(root["s"].asFloat(), 2.5f);  // numbers stored as strings still read
    EXPECT_TRUE(root["t"].asBool());
    ASSERT_EQ(root["a"].size(), 2u);
    EXPECT_EQ(root["a"].at(0).asString(), "x");
    // The default is true, so a false result can only come from the stored value.
    EXPECT_FALSE(root["a"].at(1).asBool(true));
    EXPECT_TRUE(root["a"].at(5).isNone());
    EXPECT_EQ(root["d"]["k"].asString(), "v");
    EXPECT_EQ(root["missing"]["deeper"].asInt(42), 42);  // lookups chain safely

    struct Case { const char* text; Rect rect; };
    // The second case covers a sign, a fraction and a space. The third lacks its height and must
    // give a default Rect, not a partly filled one.
    const Case cases[] = {{"{{1,2},{3,4}}", Rect(1, 2, 3, 4)},
                          {"{{-1.5, 2},{30,40}}", Rect(-1.5f, 2, 30, 40)},
                          {"{{1,2},{3}}", Rect()},
                          {"garbage", Rect()}};
    for (const Case& c : cases) EXPECT_TRUE(rectFromString(c.text).equals(c.rect)) << c.text;
    EXPECT_EQ(pointFromString("{3,-4}"), Vec2(3, -4));
    EXPECT_EQ(sizeFromString("{10,20}"), Size(10, 20));
}

TEST(PlistReader, BrokenOrMissingFilesAreReported) {
    LogCapture logs;
    PlistValue v;
    EXPECT_FALSE(parsePlistString("<plist><dict><key>a</key>", v, "broken"));
    // v starts out empty, so this shows that a failed parse leaves no half-built tree behind.
    EXPECT_TRUE(v.isNone());
    EXPECT_FALSE(parsePlistFile("/nonexistent/x.plist", v));
    EXPECT_TRUE(logs.contains("x.plist"));
}

TEST_F(SheetTest, FramesFromBothKeyLayouts) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    SpriteFrame* up = cache->spriteFrameByName("upright.png");
    SpriteFrame* turned = cache->spriteFrameByName("turned.png");
    SpriteFrame* trimmed = cache->spriteFrameByName("trimmed.png");
    ASSERT_TRUE(up && turned && trimmed);
    EXPECT_FALSE(up->isRotated());
    EXPECT_TRUE(turned->isRotated());
    // The rect keeps the upright size, 8 wide and 16 high. Stored turned, the picture covers 16 by
    // 8 pixels of the sheet, from x = 16 to 32.
    EXPECT_TRUE(turned->getRect().equals(Rect(16, 0, 8, 16)));
    EXPECT_EQ(turned->getOriginalSize(), Size(8, 16));
    EXPECT_EQ(trimmed->getOffset(), Vec2(1, -1));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(10, 10));
    EXPECT_EQ(up->getTexture(), turned->getTexture());
    EXPECT_EQ(up->getTexture()->getPixelsWide(), 64);
    // A frame reaching past the sheet is dropped instead of sampling outside it.
    EXPECT_EQ(cache->findSpriteFrame("outside.png"), nullptr);
}

// The clockwise-rotated copy in the sheet must show exactly the upright picture.
TEST_F(SheetTest, RotatedFrameDrawsUpright) {
    struct Case { bool flipX, flipY; };
    // In a turned frame the screen's x runs along the texture's v, so each flip has to act on the
    // other texture axis. All four combinations are needed to catch a mix-up.
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        Sprite* up = Sprite::createWithSpriteFrameName("upright.png");
        Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
        for (Sprite* s : {up, turned}) {
            s->setFlipX(c.flipX);
            s->setFlipY(c.flipY);
            s->setPosition(100, 100);
            s->visit();
        }
        EXPECT_EQ(turned->getContentSize(), Size(8, 16));
        Quad qu = up->computeQuad(), qt = turned->computeQuad();
        // The width stays positive under a flip too: flipping swaps texture coordinates and leaves
        // the corner positions alone.
        EXPECT_FLOAT_EQ(qt.tr.x - qt.bl.x, 8.f);
        EXPECT_FLOAT_EQ(qt.tr.y - qt.bl.y, 16.f);
        EXPECT_EQ(cornerColours(qu), cornerColours(qt)) << "flipX " << c.flipX << " flipY " << c.flipY;
    }
    // Upright, unflipped: red top left, white bottom right (the fixture's quadrants).
    Sprite* up = Sprite::createWithSpriteFrameName("upright.png");
    up->visit();
    auto colours = cornerColours(up->computeQuad());
    // Index 2 is the top left and index 1 the bottom right. Fixed colours are checked because the
    // comparison above would also pass if both sprites were wrong in the same way.
    EXPECT_EQ(colours[2], 0xff0000ffu);
    EXPECT_EQ(colours[1], 0xffffffffu);
}

TEST_F(SheetTest, TrimmedFrameSitsAtItsOffsetInsideTheOriginalSize) {
    Sprite* s = Sprite::createWithSpriteFrameName("trimmed.png");
    // With the anchor at the lower left and the position left at its default, quad coordinates
    // read directly as places inside the 10 by 10 box.
    s->setAnchorPoint(Vec2(0, 0));
    s->visit();
    EXPECT_EQ(s->getContentSize(), Size(10, 10));
    Quad q = s->computeQuad();
    // Centred would be (2,2)-(8,8); the offset (1,-1) moves it right and down.
    EXPECT_FLOAT_EQ(q.bl.x, 3.f);
    EXPECT_FLOAT_EQ(q.bl.y, 1.f);
    EXPECT_FLOAT_EQ(q.tr.x, 9.f);
    EXPECT_FLOAT_EQ(q.tr.y, 7.f);
    s->setFlipX(true);  // a mirrored sprite mirrors its offset too
    q = s->computeQuad();
    // Mirroring turns the x offset from 1 into -1, so the left edge is 2 - 1 = 1.
    EXPECT_FLOAT_EQ(q.bl.x, 1.f);
}

TEST_F(SheetTest, DisplayFrameSwitchAndRemovalByPlist) {
    Sprite* s = Sprite::createWithSpriteFrameName("upright.png");
    SpriteFrame* trimmed = SpriteFrameCache::getInstance()->spriteFrameByName("trimmed.png");
    s->setDisplayFrame(trimmed);
    EXPECT_TRUE(s->isFrameDisplayed(trimmed));
    // The content size follows the frame's original size, not the 6 by 6 trimmed picture.
    EXPECT_EQ(s->getContentSize(), Size(10, 10));
    // The sprite has no parent, so this reference keeps it alive until the matching release below.
    s->retain();
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("render_sheet.plist");
    EXPECT_EQ(SpriteFrameCache::getInstance()->findSpriteFrame("upright.png"), nullptr);
    drawFrame(s);  // the sprite keeps its texture alive
    EXPECT_EQ(m_tRenderer.getQuadCount(), 1u);
    s->release();
    // Loading again after removal brings the frames back.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("render_sheet.plist");
    EXPECT_NE(SpriteFrameCache::getInstance()->findSpriteFrame("upright.png"), nullptr);
}

TEST_F(SheetTest, MissingInputGivesEmptySpritesAndLogLines) {
    // The capture must exist before the table is built, since the sprites are created, and their
    // failures logged, in its initialisers.
    LogCapture logs;
    struct Case { const char* what; Sprite* sprite; const char* logText; };
    const Case cases[] = {
        {"frame", Sprite::createWithSpriteFrameName("nope.png"), "SpriteFrameCache: frame 'nope.png' not found"},
        {"file", Sprite::create("missing/file.png"), "missing/file.png"},
        {"file+rect", Sprite::create("missing/other.png", Rect(0, 0, 5, 5)), "missing/other.png"},
        {"frame object", Sprite::createWithSpriteFrame(nullptr), ""},
    };
    for (const Case& c : cases) {
        // Failed loading still returns a sprite, so callers get an object they can place and draw
        // without a null check.
        ASSERT_NE(c.sprite, nullptr) << c.what;
        EXPECT_EQ(c.sprite->getContentSize(), Size(0, 0)) << c.what;
        EXPECT_EQ(c.sprite->getTexture(), nullptr) << c.what;
        EXPECT_TRUE(logs.contains(c.logText)) << c.what;
        drawFrame(c.sprite);
        EXPECT_EQ(m_tRenderer.getDrawCalls(), 0u) << c.what;
    }
    // A missing plist or a plist without its texture adds nothing and says so.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("nothing.plist");
    EXPECT_TRUE(logs.contains("nothing.plist"));
    // SetUp has already loaded this plist; the log line shows that the texture named here is still
    // tried.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("render_sheet.plist", std::string("gone.png"));
    EXPECT_TRUE(logs.contains("gone.png"));
}

}  // namespace
