// Textures reach the renderer only through its texture calls: the null renderer
// sees every upload a GL one would get, and a handle is only ever used with the
// renderer that gave it.
#include <gtest/gtest.h>
#include <vector>
#include "engine/LabelAtlas.h"
#include "engine/Texture2D.h"
#include "engine/render/GLResources.h"
#include "test_render_support.h"

using namespace engine;

namespace {

using TextureTest = render_test::RenderTest;

Texture2D* makeTexture(int w, int h) {
    std::vector<uint8_t> rgba((size_t)w * h * 4, 255);
    auto* tex = new Texture2D();
    EXPECT_TRUE(tex->initWithRGBA(rgba.data(), w, h));
    return tex;
}

TEST_F(TextureTest, NullRendererHoldsAndCountsWhatItIsGiven) {
    Texture2D* tex = makeTexture(4, 3);
    const unsigned int handle = tex->getName();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(m_tRenderer.getTextureUploads(), 1u);
    EXPECT_EQ(m_tRenderer.getUploadedBytes(), 4u * 3u * 4u);
    ASSERT_EQ(m_tRenderer.getHeldTextures().count(handle), 1u);
    EXPECT_EQ(m_tRenderer.getHeldTextures().at(handle).width, 4);
    EXPECT_TRUE(m_tRenderer.getHeldTextures().at(handle).smooth);
    EXPECT_TRUE(tex->isRectOpaque(0, 0, 4, 3)) << "the opacity mask is known once uploaded";

    tex->setAliasTexParameters();
    EXPECT_FALSE(m_tRenderer.getHeldTextures().at(handle).smooth);
    EXPECT_EQ(tex->getName(), handle) << "an uploaded texture is not sent again";
    EXPECT_EQ(m_tRenderer.getTextureUploads(), 1u);

    // A sheet loaded without a GL context is only measured: nothing to upload yet.
    LabelAtlas::create("01", "render_glyphs.png", 10, 10, '0');
    EXPECT_EQ(m_tRenderer.getTextureUploads(), 1u);

    tex->release();
    EXPECT_EQ(m_tRenderer.getHeldTextures().count(handle), 0u) << "deleted with the texture";
}

TEST_F(TextureTest, HandlesStayWithTheRendererThatGaveThem) {
    Texture2D* tex = makeTexture(2, 2);
    const unsigned int first = tex->getName();
    {
        NullRenderer other;
        Renderer::setInstance(&other);
        ASSERT_NE(tex->getName(), 0u);
        EXPECT_EQ(other.getTextureUploads(), 1u) << "the kept pixels go to the new renderer";
        EXPECT_EQ(m_tRenderer.getHeldTextures().count(first), 1u) << "the old handle is not the new one's";
    }  // `other` goes while installed: it uninstalls itself
    EXPECT_EQ(Renderer::getInstalled(), nullptr);
    Renderer::setInstance(&m_tRenderer);
    EXPECT_NE(tex->getName(), 0u);
    EXPECT_EQ(m_tRenderer.getTextureUploads(), 2u);
    EXPECT_EQ(m_tRenderer.getHeldTextures().size(), 2u) << "a fresh handle, the first is never reused";
    tex->release();
    EXPECT_EQ(m_tRenderer.getHeldTextures().count(first), 1u)
        << "only the handle the texture held last is deleted";
}

TEST_F(TextureTest, ContextLossForgetsHandlesAndTheNextUseUploadsAgain) {
    Texture2D* tex = makeTexture(3, 3);
    ASSERT_NE(tex->getName(), 0u);
    invalidateAllGLResources();
    reloadAllGLResources();  // the null renderer brings no context back: nothing is rebuilt yet
    EXPECT_EQ(m_tRenderer.getTextureUploads(), 1u);
    EXPECT_NE(tex->getName(), 0u);
    EXPECT_EQ(m_tRenderer.getTextureUploads(), 2u);
    tex->release();
}

// The answers about opaque regions are remembered between frames: new pixels in
// the same texture must never be answered from the old ones.
TEST_F(TextureTest, OpaqueRegionsFollowNewPixels) {
    Texture2D* tex = makeTexture(70, 4);  // two mask words per row
    EXPECT_TRUE(tex->isRectOpaque(0, 0, 70, 4));
    EXPECT_TRUE(tex->isRectOpaque(0, 0, 70, 4)) << "asked again";
    std::vector<uint8_t> rgba((size_t)70 * 4 * 4, 255);
    rgba[((size_t)3 * 70 + 66) * 4 + 3] = 254;  // one texel in the last row, second word
    ASSERT_TRUE(tex->initWithRGBA(rgba.data(), 70, 4));
    EXPECT_FALSE(tex->isRectOpaque(0, 0, 70, 4));
    EXPECT_TRUE(tex->isRectOpaque(0, 0, 66, 4));
    EXPECT_TRUE(tex->isRectOpaque(-5, -5, 66, 9)) << "clamped to the picture";
    EXPECT_FALSE(tex->isRectOpaque(60, 2, 200, 200));
    ASSERT_TRUE(tex->initWithFileSize(70, 4, "nowhere.png"));
    EXPECT_FALSE(tex->isRectOpaque(0, 0, 66, 4)) << "pixels not known: no region is opaque";
    tex->release();
}

}  // namespace
