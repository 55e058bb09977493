// Labels: image-font glyph layout (cells, positions, content size, characters
// outside the sheet) and TrueType labels (size follows the text, re-rendering).
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include "engine/AppSettings.h"
#include "engine/LabelAtlas.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "test_render_support.h"

using namespace engine;

namespace {

const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void writeWhole(const std::string& path, const std::string& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

std::string readWhole(const std::string& path) {
    std::string data;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    std::fclose(f);
    return data;
}

// Font names that are no font file fall back to the application's fonts: here
// one of the system's, as a development machine has it.
class LabelTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        m_tSaved = getAppSettings();
        AppSettings s = m_tSaved;
        s.vFallbackFonts = {kSystemFont};
        setAppSettings(s);
    }
    void TearDown() override {
        setAppSettings(m_tSaved);
        RenderTest::TearDown();
    }
    void setFallbackFonts(const std::vector<std::string>& fonts) {
        AppSettings s = getAppSettings();
        s.vFallbackFonts = fonts;
        setAppSettings(s);
    }
    AppSettings m_tSaved;
    std::string m_strDir;
};

// The fixture sheet is 30 x 20: three columns and two rows of 10 x 10 cells.
TEST_F(LabelTest, ImageFontGlyphCellsAndPositions) {
    struct Glyph { float x0, u0, v0; };
    struct Case { const char* text; float width; std::vector<Glyph> glyphs; };
    const float third = 1.f / 3.f;
    const std::vector<Case> cases = {
        {"0", 10, {{0, 0, 0}}},
        {"25", 20, {{0, 2 * third, 0}, {10, 2 * third, 0.5f}}},
        {"3", 10, {{0, 0, 0.5f}}},
        // '9' is past the six cells, '/' before the first: both leave a gap.
        {"1/9 4", 50, {{0, third, 0}, {40, third, 0.5f}}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        LabelAtlas* l = LabelAtlas::create(c.text, "render_glyphs.png", 10, 10, '0');
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getContentSize(), Size(c.width, 10)) << c.text;
        EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
        const auto& quads = l->getGlyphQuads();
        ASSERT_EQ(quads.size(), c.glyphs.size()) << c.text;
        for (size_t i = 0; i < quads.size(); ++i) {
            EXPECT_FLOAT_EQ(quads[i].bl.x, c.glyphs[i].x0) << c.text << " glyph " << i;
            EXPECT_FLOAT_EQ(quads[i].tr.x, c.glyphs[i].x0 + 10) << c.text;
            EXPECT_FLOAT_EQ(quads[i].tl.u, c.glyphs[i].u0) << c.text;
            EXPECT_FLOAT_EQ(quads[i].tl.v, c.glyphs[i].v0) << c.text;
            EXPECT_FLOAT_EQ(quads[i].br.u, c.glyphs[i].u0 + third) << c.text;
            EXPECT_FLOAT_EQ(quads[i].br.v, c.glyphs[i].v0 + 0.5f) << c.text;
        }
    }
}

TEST_F(LabelTest, ImageFontDrawsInWorldSpaceWithItsColour) {
    LabelAtlas* l = LabelAtlas::create("012", "render_glyphs.png", 10, 10, '0');
    l->setPosition(100, 200);  // centre anchor: the text spans 85..115
    l->setColor(Color3B(255, 0, 0));
    l->setOpacity(128);
    drawFrame(l);
    ASSERT_EQ(m_tRenderer.getBatches().size(), 1u);  // one sheet, one draw call
    const auto& b = m_tRenderer.getBatches()[0];
    ASSERT_EQ(b.quads.size(), 3u);
    EXPECT_FLOAT_EQ(b.quads[0].bl.x, 85.f);
    EXPECT_FLOAT_EQ(b.quads[2].tr.x, 115.f);
    EXPECT_FLOAT_EQ(b.quads[0].bl.y, 195.f);
    EXPECT_EQ(b.quads[1].tl.r, 255);
    EXPECT_EQ(b.quads[1].tl.g, 0);
    EXPECT_EQ(b.quads[1].tl.a, 128);
    l->setString("0000");
    EXPECT_EQ(l->getString(), "0000");
    EXPECT_EQ(l->getContentSize(), Size(40, 10));
}

TEST_F(LabelTest, ImageFontWithoutItsSheetKeepsTextAndDrawsNothing) {
    LogCapture logs;
    LabelAtlas* l = LabelAtlas::create("12", "fonts/none.png", 14, 15, '0');
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(28, 15));
    drawFrame(l);
    EXPECT_EQ(m_tRenderer.getDrawCalls(), 0u);
    EXPECT_TRUE(logs.contains("fonts/none.png"));
}

TEST_F(LabelTest, FontNamesFallBackToTheApplicationsFontsInOrder) {
    if (LabelTTF::resolveFontFile(kSystemFont) != kSystemFont) GTEST_SKIP() << "no system font installed";
    struct Case { const char* name; std::vector<std::string> fallbacks; std::string expected; };
    const std::vector<Case> cases = {
        {"Arial", {"fonts/missing.ttf", kSystemFont}, kSystemFont},  // the first that exists
        {"Arial", {}, ""},                                           // none: the label draws nothing
        {kSystemFont, {}, kSystemFont},                              // a font file is taken as it is
    };
    for (const Case& c : cases) {
        setFallbackFonts(c.fallbacks);
        EXPECT_EQ(LabelTTF::resolveFontFile(c.name), c.expected) << c.name;
    }
    setFallbackFonts({});
    LogCapture logs;
    LabelTTF* l = LabelTTF::create("Hello", "Arial", 20);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_EQ(l->getString(), "Hello");
    EXPECT_TRUE(logs.contains("no font for 'Arial'"));
}

// A font file cut short or overwritten is read by a parser that checks every
// offset: it is passed over with a line naming the font drawn instead, and
// nothing reads outside the file (stb_truetype read past a font cut to 1 KiB).
TEST_F(LabelTest, ADamagedFontGivesWayToTheNextFallbackWithALogLine) {
    char tmpl[] = "/tmp/ba-font-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_strDir = std::string(tmpl) + "/";
    std::string font = readWhole(kSystemFont);
    if (font.empty()) GTEST_SKIP() << "no system font installed";
    setFallbackFonts({kSystemFont});
    const Size intact = LabelTTF::create("Hello", "Arial", 20)->getContentSize();
    std::string zeroedTables = font;
    std::fill(zeroedTables.begin() + 12, zeroedTables.begin() + 12 + 16 * 8, '\0');
    std::string scrambled = font;
    for (size_t i = 12; i < 400 && i < scrambled.size(); i += 3) scrambled[i] = static_cast<char>(0xff);
    struct Case {
        const char* what;
        std::string bytes;
        bool rejected;  // false: the font still opens and draws what it can
    } cases[] = {
        {"cut to 1 KiB", font.substr(0, 1024), true},
        {"cut to its header", font.substr(0, 12), true},
        {"cut in half", font.substr(0, font.size() / 2), true},
        {"half of its table directory zeroed", zeroedTables, false},
        {"its table directory scrambled", scrambled, true},
        {"no font at all", std::string(4096, 'x'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabelTTF::purgeFontCache();
        std::string path = m_strDir + "damaged.ttf";
        writeWhole(path, c.bytes);
        setFallbackFonts({path, kSystemFont});
        LogCapture logs;
        LabelTTF* l = LabelTTF::create("Hello", "Arial", 20);
        ASSERT_NE(l, nullptr);
        drawFrame(l);
        EXPECT_EQ(logs.contains("cannot be read"), c.rejected);
        if (c.rejected) {
            EXPECT_TRUE(logs.contains("is damaged, drawing with " + std::string(kSystemFont)));
            EXPECT_EQ(l->getContentSize(), intact);
        }
    }
    LabelTTF::purgeFontCache();
    std::remove((m_strDir + "damaged.ttf").c_str());
    rmdir(m_strDir.c_str());
}

// Pairs kern as the font's pair positioning says: the game's rounded font has
// no old 'kern' table, the only one FreeType's own kerning call reads.
TEST_F(LabelTest, KernedPairsSitCloserThanTheirLettersApart) {
    const char* rounded = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    if (readWhole(rounded).empty()) GTEST_SKIP() << "fonts-quicksand is not installed";
    setFallbackFonts({rounded});
    auto width = [](const char* text) { return LabelTTF::create(text, "Arial", 60)->getContentSize().width; };
    EXPECT_LT(width("AVAVAV"), 3 * (width("A") + width("V")) - 6.f);
    // Each width is rounded up to whole pixels: a run of six is its letters within six pixels.
    EXPECT_NEAR(width("HHHHHH"), 6 * width("H"), 6.f) << "an unkerned run is its letters side by side";
}

TEST_F(LabelTest, TrueTypeLabelFollowsTextAndSize) {
    if (LabelTTF::resolveFontFile("Arial").empty()) GTEST_SKIP() << "no TrueType font installed";
    LabelTTF* l = LabelTTF::create("Hello", "Arial", 20);
    ASSERT_NE(l, nullptr);
    Size one = l->getContentSize();
    EXPECT_GT(one.width, 20.f);
    EXPECT_GT(one.height, 15.f);
    EXPECT_LT(one.height, 40.f);
    l->setString("Hello Hello");
    EXPECT_GT(l->getContentSize().width, one.width * 1.8f);
    l->setFontSize(40);
    EXPECT_GT(l->getContentSize().height, one.height * 1.8f);
    l->setString("");
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    drawFrame(l);
    EXPECT_EQ(m_tRenderer.getDrawCalls(), 0u);

    // Fixed box: the texture takes the box size and wraps long text into lines.
    LabelTTF* boxed = LabelTTF::create("one two three four five six", "", 20, Size(80, 120),
                                       TextHAlignment::LEFT);
    EXPECT_EQ(boxed->getContentSize(), Size(80, 120));
    boxed->setColor(Color3B(0, 255, 0));
    drawFrame(boxed);
    ASSERT_EQ(m_tRenderer.getBatches().size(), 1u);
    EXPECT_EQ(m_tRenderer.getBatches()[0].quads[0].bl.g, 255);
    EXPECT_EQ(m_tRenderer.getBatches()[0].quads[0].bl.r, 0);
}

}  // namespace
