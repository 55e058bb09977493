// The GL renderer against a stored picture: a scene of sprites (rotated, scaled,
// tinted, additive, clipped, a text label) drawn offscreen at 540 x 960, then the
// same scene again after the GL context was destroyed and re-created.
// BA_UPDATE_REFERENCE=1 rewrites the stored picture.
#include <gtest/gtest.h>
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include "engine/Image.h"
#include "engine/LabelAtlas.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/GLResources.h"
#include "test_render_support.h"

using namespace engine;

namespace {

// The GL driver keeps a few allocations for the life of the process (and
// unloads before the leak check can name them); they are not ours to free.
// The constructor and destructor are user-provided in every build, so that a
// scope guard of this type never counts as an unused variable.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#else
    DriverAllocations() {}
    ~DriverAllocations() {}
#endif
};

const char* kReference = BA_TEST_FIXTURES "/engine/render_reference.png";
const int kW = 540, kH = 960;

// An SDL window with a GLES 2.0 context on the offscreen video driver.
class GLContext {
public:
    bool open(std::string& why) {
        DriverAllocations driver;
        if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = std::string("SDL video: ") + SDL_GetError();
            return false;
        }
        m_bSdl = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        m_pWindow = SDL_CreateWindow("render test", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!m_pWindow) {
            why = std::string("window: ") + SDL_GetError();
            return false;
        }
        return makeContext(why);
    }
    bool makeContext(std::string& why) {
        DriverAllocations driver;
        m_pContext = SDL_GL_CreateContext(m_pWindow);
        if (!m_pContext) {
            why = std::string("GLES2 context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(m_pWindow, m_pContext);
        return true;
    }
    void dropContext() {
        DriverAllocations driver;
        if (m_pContext) SDL_GL_DeleteContext(m_pContext);
        m_pContext = nullptr;
    }
    ~GLContext() {
        dropContext();
        DriverAllocations driver;
        if (m_pWindow) SDL_DestroyWindow(m_pWindow);
        if (m_bSdl) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

private:
    SDL_Window* m_pWindow = nullptr;
    SDL_GLContext m_pContext = nullptr;
    bool m_bSdl = false;
};

// Draws its children inside a design-space clip rectangle.
class ClipNode : public Node {
public:
    Rect clip;
    void visit() override {
        Renderer::getInstance()->pushScissor(clip);
        Node::visit();
        Renderer::getInstance()->popScissor();
    }
};

class ScreenshotTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        std::string why;
        if (!m_tGL.open(why)) GTEST_SKIP() << "no GLES2 context (" << why << "): screenshot not checked";
        DriverAllocations driver;  // shader compilation
        if (!m_tRenderer.initGL()) GTEST_SKIP() << "GLES2 shaders could not be built";
        Renderer::setInstance(&m_tRenderer);
    }
    void TearDown() override {
        if (m_pScene) m_pScene->release();
        m_pScene = nullptr;
        render_test::RenderTest::TearDown();
    }

    void buildScene() {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("render_sheet.plist");
        m_pScene = Node::create();
        m_pScene->retain();
        Sprite* bg = Sprite::create();  // a solid backdrop
        bg->setTextureRect(Rect(0, 0, 500, 900));
        bg->setColor(Color3B(40, 60, 90));
        bg->setPosition(270, 480);
        m_pScene->addChild(bg, -1);

        // A generated texture kept in memory (no file to reload it from).
        std::vector<uint8_t> checker(32 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                uint8_t v = ((x / 8 + y / 8) % 2) ? 230 : 30;
                uint8_t* p = &checker[(y * 32 + x) * 4];
                p[0] = v; p[1] = (uint8_t)(x * 8); p[2] = (uint8_t)(y * 8); p[3] = 255;
            }
        auto* tex = new Texture2D();
        tex->initWithRGBA(checker.data(), 32, 32);
        tex->setAliasTexParameters();
        Sprite* chk = Sprite::createWithTexture(tex);
        tex->release();
        chk->setPosition(120, 800);
        chk->setScale(4.f);
        m_pScene->addChild(chk);

        struct Placement { const char* frame; float x, y, scale, rot; Color3B tint; uint8_t opacity; bool additive; };
        const Placement items[] = {
            {"upright.png", 300, 800, 6.f, 0.f, Color3B::WHITE, 255, false},
            {"turned.png", 420, 800, 6.f, 0.f, Color3B::WHITE, 255, false},
            {"turned.png", 120, 550, 5.f, 30.f, Color3B::WHITE, 255, false},
            {"upright.png", 270, 550, 5.f, -45.f, Color3B(255, 128, 0), 255, false},
            {"trimmed.png", 420, 550, 8.f, 0.f, Color3B(0, 200, 255), 160, false},
            {"upright.png", 250, 350, 8.f, 90.f, Color3B::WHITE, 200, true},
            {"upright.png", 290, 350, 8.f, 0.f, Color3B::WHITE, 200, true},
        };
        for (const Placement& p : items) {
            Sprite* s = Sprite::createWithSpriteFrameName(p.frame);
            s->setPosition(p.x, p.y);
            s->setScale(p.scale);
            s->setRotation(p.rot);
            s->setColor(p.tint);
            s->setOpacity(p.opacity);
            if (p.additive) s->setBlendFunc(BlendFunc::ADDITIVE);
            m_pScene->addChild(s);
        }
        Sprite* mirrored = Sprite::createWithSpriteFrameName("upright.png");
        mirrored->setPosition(440, 350);
        mirrored->setScale(5.f);
        mirrored->setFlipX(true);
        m_pScene->addChild(mirrored);

        // Only the middle of this big sprite shows through the nested clips.
        auto* clip = new ClipNode();
        clip->init();
        clip->clip = Rect(60, 60, 300, 200);
        auto* inner = new ClipNode();
        inner->init();
        inner->clip = Rect(160, 100, 300, 100);
        Sprite* big = Sprite::createWithSpriteFrameName("turned.png");
        big->setPosition(270, 150);
        big->setScale(20.f);
        inner->addChild(big);
        clip->addChild(inner);
        Sprite* clippedBar = Sprite::create();
        clippedBar->setTextureRect(Rect(0, 0, 400, 20));
        clippedBar->setColor(Color3B(255, 255, 0));
        clippedBar->setPosition(200, 70);
        clip->addChild(clippedBar);
        m_pScene->addChild(clip);
        inner->release();
        clip->release();

        LabelAtlas* digits = LabelAtlas::create("012345", "render_glyphs.png", 10, 10, '0');
        digits->setScale(3.f);
        digits->setPosition(270, 900);
        m_pScene->addChild(digits);
        const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (!LabelTTF::resolveFontFile(font).empty() && LabelTTF::resolveFontFile(font) == font) {
            LabelTTF* text = LabelTTF::create("Bubble 42", font, 36);
            text->setColor(Color3B(255, 220, 120));
            text->setPosition(400, 660);
            m_pScene->addChild(text);
        }
    }

    std::vector<uint8_t> render(int viewportW = kW, int viewportH = kH) {
        DriverAllocations driver;  // the driver compiles its draw state lazily
        m_tRenderer.beginFrame(Size(kW, kH), viewportW, viewportH, Color4F(0.f, 0.f, 0.f, 1.f));
        m_pScene->visit();
        m_tRenderer.endFrame();
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        EXPECT_TRUE(m_tRenderer.readPixels(w, h, px));
        EXPECT_EQ(w, viewportW);
        EXPECT_EQ(h, viewportH);
        return px;
    }

    // Channel differences above `tolerance`, counted per pixel.
    static size_t differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                  int tolerance) {
        if (a.size() != b.size()) return (size_t)-1;
        size_t bad = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                if (std::abs((int)a[i + c] - (int)b[i + c]) > tolerance) {
                    ++bad;
                    break;
                }
        return bad;
    }

    void expectMatchesReference(const std::vector<uint8_t>& px, const char* what) {
        if (getenv("BA_UPDATE_REFERENCE") && std::string(getenv("BA_UPDATE_REFERENCE")) == "1") {
            ASSERT_TRUE(writePng(kReference, kW, kH, px));
            return;
        }
        Image ref;
        ASSERT_TRUE(ref.initWithImageFile(kReference)) << "reference missing: run with BA_UPDATE_REFERENCE=1";
        ASSERT_EQ(ref.getWidth(), kW);
        ASSERT_EQ(ref.getHeight(), kH);
        // Anti-aliased edges may land a shade apart on another rasteriser; a
        // misplaced sprite or a wrong blend changes thousands of pixels.
        size_t bad = differingPixels(px, ref.getData(), 8);
        EXPECT_LE(bad, (size_t)(kW * kH / 1000)) << what << ": " << bad << " pixels differ";
        if (bad > (size_t)(kW * kH / 1000)) writePng("render_actual.png", kW, kH, px);  // for a look
    }

    GLContext m_tGL;
    GLES2Renderer m_tRenderer;
    Node* m_pScene = nullptr;
};

TEST_F(ScreenshotTest, SceneMatchesStoredPicture) {
    buildScene();
    std::vector<uint8_t> px = render();
    // Batching is part of the contract: far fewer draw calls than sprites.
    EXPECT_LT(m_tRenderer.getDrawCalls(), 16u);
    expectMatchesReference(px, "first context");
    // The yellow bar spans x 0..400 but the clip starts at x 60: at x 30 only
    // the backdrop shows; at x 100 the bar does.
    const uint8_t* outside = &px[((size_t)(kH - 1 - 70) * kW + 30) * 4];
    EXPECT_EQ(outside[0], 40);
    EXPECT_EQ(outside[1], 60);
    const uint8_t* inside = &px[((size_t)(kH - 1 - 70) * kW + 100) * 4];
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[2], 0);
}

// After a context loss every shader program must be built again: the extra
// nodes below draw through each of them (untextured coloured quads, tinted and
// blended textured sprites, opaque white sprites on the plain textured path).
// Before the reload the new context hands out names of its own, as a host that
// builds GL objects first would: a program name kept from the old context then
// means something else, and the picture changes.
TEST_F(ScreenshotTest, SamePictureAfterContextLossAndReload) {
    buildScene();
    expectMatchesReference(render(), "first context");
    const Color3B kSolid(200, 30, 120);
    std::vector<uint8_t> solid(8 * 8 * 4);
    for (size_t i = 0; i < solid.size(); i += 4) {
        solid[i] = kSolid.r; solid[i + 1] = kSolid.g; solid[i + 2] = kSolid.b; solid[i + 3] = 255;
    }
    auto* tex = new Texture2D();
    tex->initWithRGBA(solid.data(), 8, 8);
    Node* extras = Node::create();
    struct Extra { bool textured; float x, y, scale; Color3B tint; uint8_t opacity; };
    const Extra items[] = {
        {true, 40, 40, 2.f, Color3B::WHITE, 255},           // plain textured
        {true, 500, 40, 1.f, Color3B::WHITE, 255},          // plain textured, 1:1 on pixels
        {true, 80, 40, 2.f, Color3B(90, 255, 40), 255},     // tinted
        {true, 120, 40, 2.f, Color3B::WHITE, 128},          // blended
        {false, 460, 40, 1.f, Color3B(250, 200, 0), 255},   // coloured, opaque
        {false, 420, 40, 1.f, Color3B(0, 120, 250), 100},   // coloured, blended
    };
    for (const Extra& e : items) {
        Sprite* sp = e.textured ? Sprite::createWithTexture(tex) : Sprite::create();
        if (!e.textured) sp->setTextureRect(Rect(0, 0, 16, 16));
        sp->setPosition(e.x, e.y);
        sp->setScale(e.scale);
        sp->setColor(e.tint);
        sp->setOpacity(e.opacity);
        extras->addChild(sp);
    }
    tex->release();
    m_pScene->addChild(extras, 10);
    std::vector<uint8_t> before = render();
    // The plain path drew the texture's own colour.
    const uint8_t* plain = &before[((size_t)(kH - 1 - 40) * kW + 40) * 4];
    EXPECT_EQ(Color3B(plain[0], plain[1], plain[2]), kSolid);

    invalidateAllGLResources();
    m_tGL.dropContext();
    std::string why;
    ASSERT_TRUE(m_tGL.makeContext(why)) << why;
    std::vector<GLuint> foreign;
    {
        DriverAllocations driver;
        for (int i = 0; i < 12; ++i) foreign.push_back(glCreateProgram());
        reloadAllGLResources();
    }
    ASSERT_TRUE(m_tRenderer.isReady());
    std::vector<uint8_t> after = render();
    for (GLuint f : foreign) glDeleteProgram(f);
    EXPECT_EQ(differingPixels(before, after, 0), 0u);
    if (differingPixels(before, after, 0) != 0) {
        writePng("render_before_loss.png", kW, kH, before);
        writePng("render_after_loss.png", kW, kH, after);
    }
    extras->removeFromParent();
    if (!(getenv("BA_UPDATE_REFERENCE") && std::string(getenv("BA_UPDATE_REFERENCE")) == "1"))
        expectMatchesReference(render(), "re-created context");
}

// Exact fit on a surface of another shape: the design area and the clip
// rectangles stretch with it (here to half width and a quarter height).
TEST_F(ScreenshotTest, ExactFitStretchesDrawingAndClipsToTheSurface) {
    buildScene();
    const int w = kW / 2, h = kH / 4;
    std::vector<uint8_t> px = render(w, h);
    auto at = [&](int x, int yUp) { return &px[((size_t)(h - 1 - yUp) * w + x) * 4]; };
    // The yellow bar (design y 60..80, clipped at design x 60) lands on rows
    // 15..20 and starts at column 30.
    EXPECT_EQ(at(28, 17)[0], 40) << "left of the clip: backdrop";
    EXPECT_EQ(at(32, 17)[0], 255) << "inside the clip: the bar";
    EXPECT_EQ(at(32, 17)[2], 0);
    EXPECT_EQ(at(100, 12)[1], 60) << "below the bar: backdrop";
    EXPECT_EQ(at(2, 100)[0], 0) << "outside the backdrop (design x < 20): clear colour";
}

}  // namespace

// The cheaper paths (no blending on opaque pictures, no colour multiply on white
// ones, nearest sampling where texels land 1:1 on pixels) must not move a pixel,
// including on pictures with a transparent border and on scaled or shifted ones.
TEST_F(ScreenshotTest, FastPathsLeaveEveryPixelAsItWas) {
    buildScene();
    // 40 x 30, opaque except a 2-texel transparent frame and one clear texel at (20, 15).
    const int tw = 40, th = 30;
    std::vector<uint8_t> rgba((size_t)tw * th * 4);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            uint8_t* p = &rgba[((size_t)y * tw + x) * 4];
            p[0] = (uint8_t)(x * 6); p[1] = (uint8_t)(y * 8); p[2] = (uint8_t)((x ^ y) * 5);
            bool border = x < 2 || y < 2 || x >= tw - 2 || y >= th - 2;
            p[3] = border || (x == 20 && y == 15) ? 0 : 255;
        }
    auto* tex = new Texture2D();
    tex->initWithRGBA(rgba.data(), tw, th);
    struct Case { Rect rect; float x, y, scale; uint8_t opacity; Color3B tint; };
    const Case cases[] = {
        {Rect(2, 2, 16, 12), 60, 300, 1.f, 255, Color3B::WHITE},      // opaque, 1:1 on pixels
        {Rect(2, 2, 16, 12), 100.5f, 300.25f, 1.f, 255, Color3B::WHITE},  // opaque, off the grid
        {Rect(2, 2, 16, 12), 160, 300, 2.5f, 255, Color3B::WHITE},    // scaled: reaches the border
        {Rect(4, 4, 12, 8), 220, 300, 3.f, 255, Color3B(200, 90, 40)},  // inside, scaled, tinted
        {Rect(0, 0, 40, 30), 300, 300, 1.f, 255, Color3B::WHITE},     // with its clear border
        {Rect(14, 10, 14, 10), 360, 300, 1.f, 255, Color3B::WHITE},   // holds the clear texel
        {Rect(2, 2, 16, 12), 420, 300, 1.f, 128, Color3B::WHITE},     // half opacity
    };
    for (const Case& c : cases) {
        Sprite* s = Sprite::createWithTexture(tex, c.rect);
        s->setPosition(c.x, c.y);
        s->setScale(c.scale);
        s->setOpacity(c.opacity);
        s->setColor(c.tint);
        m_pScene->addChild(s, 5);
    }
    tex->release();
    Sprite* solid = Sprite::create();
    solid->setTextureRect(Rect(0, 0, 30, 30));
    solid->setColor(Color3B(10, 200, 30));
    solid->setPosition(480.5f, 300);
    m_pScene->addChild(solid, 5);

    m_tRenderer.setFastPathsEnabled(false);
    std::vector<uint8_t> plain = render();
    m_tRenderer.setFastPathsEnabled(true);
    std::vector<uint8_t> fast = render();
    EXPECT_EQ(differingPixels(plain, fast, 0), 0u);
    if (differingPixels(plain, fast, 0) != 0) {
        writePng("render_plain.png", kW, kH, plain);
        writePng("render_fast.png", kW, kH, fast);
    }
    // The clear texel and the border are seen; the interior is opaque.
    EXPECT_TRUE(tex->isRectOpaque(2, 2, 20, 15));
    EXPECT_TRUE(tex->isRectOpaque(21, 2, 38, 28));
    EXPECT_FALSE(tex->isRectOpaque(2, 2, 21, 16));
    EXPECT_FALSE(tex->isRectOpaque(1, 2, 10, 10));
    EXPECT_FALSE(tex->isRectOpaque(30, 20, 39, 28));
    EXPECT_FALSE(tex->isRectOpaque(10, 10, 10, 20)) << "an empty box tells nothing";
}

// The opacity mask over more than one 64-texel word per row, with the box edges
// on and off word boundaries.
TEST_F(ScreenshotTest, OpacityMaskSpansWordsOfARow) {
    const int tw = 200, th = 3;
    std::vector<uint8_t> rgba((size_t)tw * th * 4, 255);
    rgba[((size_t)1 * tw + 130) * 4 + 3] = 254;  // one texel just short of opaque
    auto* tex = new Texture2D();
    tex->initWithRGBA(rgba.data(), tw, th);
    ASSERT_NE(tex->getName(), 0u);
    struct Box { int x0, y0, x1, y1; bool opaque; };
    const Box boxes[] = {
        {0, 0, 200, 1, true},   {0, 0, 200, 3, false}, {0, 0, 130, 3, true},  {131, 0, 200, 3, true},
        {64, 0, 128, 3, true},  {63, 1, 131, 2, false}, {130, 1, 131, 2, false}, {-5, -5, 130, 9, true},
        {129, 1, 192, 2, false}, {150, 0, 400, 3, true},
    };
    for (const Box& b : boxes)
        EXPECT_EQ(tex->isRectOpaque(b.x0, b.y0, b.x1, b.y1), b.opaque)
            << b.x0 << "," << b.y0 << " .. " << b.x1 << "," << b.y1;
    tex->release();
}
