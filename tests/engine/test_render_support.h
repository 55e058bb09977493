// Shared set-up of the drawing tests: a reset engine, assets from the engine
// fixtures, the counting renderer installed, and everything reset afterwards.
#pragma once
#include <gtest/gtest.h>
#include "engine/EngineReset.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/render/NullRenderer.h"

namespace render_test {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetEngine();
        engine::FileUtils::getInstance()->setAssetRoot(BA_TEST_FIXTURES "/engine");
        engine::Renderer::setInstance(&m_tRenderer);
    }
    // The caches release their textures through the counting renderer, which is
    // still installed until the reset's end.
    void TearDown() override { engine::resetEngine(); }
    // Draws a root node as one frame on the counting renderer.
    template <class N>
    void drawFrame(N* root) {
        m_tRenderer.beginFrame(engine::Size(540, 960), 540, 960, engine::Color4F());
        root->visit();
        m_tRenderer.endFrame();
    }
    engine::NullRenderer m_tRenderer;
};

}  // namespace render_test
