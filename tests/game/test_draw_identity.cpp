// Drawing only what changed against drawing the same frame whole, over real
// play on the offscreen GL context: the start sequence, a shot that bursts and
// drops bubbles, the frames after the GL context was lost and made again, and
// a fade to another scene. Both ways GL keeps the picture are played: drawn
// straight into a surface that keeps it, and into an offscreen picture copied
// whole to a swapped window; and the software renderer's picture in memory.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "game_harness.h"

using gametest::GameRun;

namespace {

// Pixels with a channel more than a few shades apart. The software rasteriser
// rounds a few pixels of a blended edge one to three shades differently when a
// quad is drawn clipped; a wrong or missed rectangle shows another picture
// altogether (the screenshot tests allow eight shades).
// The CPU renderer computes every pixel alike however it is clipped: for it no
// shade may differ.
size_t differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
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

// Steps the game and, every few frames, holds the kept picture against a full
// redraw of the same frame. A wrong rectangle stays wrong on screen until that
// spot is drawn again, so a check every few frames still sees it.
struct Play {
    GameRun& run;
    engine::Renderer* gl;
    int tolerance;
    int drawn = 0, skipped = 0, checks = 0;

    void step(int frames, const char* phase) {
        for (int i = 0; i < frames; ++i) {
            run.host->step(1);
            (gl->wasFrameDrawn() ? drawn : skipped)++;
            if (i % 4 != 3) continue;
            int w = 0, h = 0, fw = 0, fh = 0;
            std::vector<uint8_t> kept, whole;
            ASSERT_TRUE(gl->readPixels(w, h, kept)) << phase;
            ASSERT_TRUE(gl->readFullRedraw(fw, fh, whole)) << phase;
            ++checks;
            ASSERT_EQ(differingPixels(kept, whole, tolerance), 0u) << phase << ", frame " << run.host->frame();
        }
    }
    void shoot(engine::Vec2 aim, const char* phase) {
        run.host->touchDown(aim.x, aim.y);
        step(1, phase);
        run.host->touchUp(aim.x, aim.y);
        step(150, phase);  // flight, landing, burst, falls and their effects
    }
};

enum class Keeper { GLSurface, GLOffscreen, Software };

// Start sequence, a burst with falls, a lost context, a fade, a still scene.
void playAndCompare(Keeper keeper) {
    if (keeper == Keeper::Software) setenv("BA_RENDERER", "software", 1);
    GameRun run("game_cluster.xml", 2, 1, nullptr, true);  // the shot into (5,5) bursts two and drops three
    unsetenv("BA_RENDERER");
    if (!run.hasGL()) GTEST_SKIP() << "no offscreen GL context";
    engine::Renderer* renderer = run.host->renderer();
    if (keeper != Keeper::Software) {
        auto* gl = dynamic_cast<engine::GLES2Renderer*>(renderer);
        ASSERT_TRUE(gl != nullptr);
        gl->setWindowKeepsPicture(keeper == Keeper::GLSurface);
    } else {
        ASSERT_TRUE(dynamic_cast<engine::SoftwareRenderer*>(renderer) != nullptr);
    }
    Play play{run, renderer, keeper == Keeper::Software ? 0 : 4};
    play.step(120, "start sequence");
    run.waitForCrawl();
    play.shoot(run.aimAt(5, 5), "burst and fall");
    EXPECT_TRUE(run.empty(5, 6) && run.empty(4, 8)) << "the shot burst and dropped bubbles";

    run.host->recreateSurface();
    play.step(20, "after a lost GL context");

    engine::Scene* next = engine::Scene::create();
    next->addChild(engine::LayerColor::create(engine::Color4B(30, 90, 160, 255)));
    run.host->runScene(engine::TransitionFade::create(0.5f, next));
    play.step(40, "fade to another scene");
    play.step(12, "the still scene after the fade");
    EXPECT_GT(play.checks, 60);
    EXPECT_GT(play.skipped, 8) << "the still scene is not drawn again";
}

}  // namespace

TEST(DrawIdentity, ChangedRectanglesDrawnIntoAKeptSurfaceGiveTheFullRedrawsPicture) {
    playAndCompare(Keeper::GLSurface);
}

TEST(DrawIdentity, ChangedRectanglesDrawnIntoAnOffscreenPictureGiveTheFullRedrawsPicture) {
    playAndCompare(Keeper::GLOffscreen);
}

TEST(DrawIdentity, ChangedRectanglesDrawnByTheSoftwareRendererGiveTheFullRedrawsPicture) {
    playAndCompare(Keeper::Software);
}
