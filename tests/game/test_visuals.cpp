// The game's visual components: bubble sprites, particle kinds, the shake
// action, per-character numbers and the score bar. They run in a real scene
// with the engine's scheduler but draw nothing.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "BubbleSprite.h"
#include "GameEffects.h"
#include "GameGlobals.h"
#include "GameProgress.h"
#include "Number.h"
#include "ParticleManager.h"
#include "ShakeAction.h"
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Every byte is 200, alpha included, since no pixel is ever looked at. The texture is
// autoreleased, so whatever is built on it must hold its own reference to outlive the pool.
Texture2D* solidTexture(int w, int h) {
    std::vector<uint8_t> rgba((size_t)w * h * 4, 200);
    Texture2D* tex = new Texture2D();
    tex->initWithRGBA(rgba.data(), w, h);
    tex->autorelease();
    return tex;
}

// The frame covers its whole texture, so w and h are also the size that a sprite made from it
// works with.
void addFrame(const std::string& name, int w = 55, int h = 55) {
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(solidTexture(w, h), Rect(0, 0, (float)w, (float)h)), name);
}

// Every frame the bubble tables name, so the animations have something to play.
void addBubbleFrames() {
    // These are the single pictures. "bomb0001.png" is registered here and again by the bomb loop
    // below, under the same name.
    for (const char* n : {"xiaoniao.png", "haitun.png", "yazi.png", "eyu.png", "tuzi.png",
                          "xiaozhu.png", "poison_ball.png", "bomb0001.png", "buff_frozen_rupture.png",
                          "bubble.png", "buff_frozen_ball.png", "buff_needle_thorn.png", "swirl.png",
                          "buff_cob_web.png", "energy_shield.png", "prop_through.png", "prop_bomb.png",
                          "prop_chain.png", "prop_cross.png"})
        addFrame(n);
    char name[64];
    struct Loop { const char* prefix; int frames; };
    // The counts matter to the tests: bomb stops at bomb0006.png, so asking for 1 to 8 misses
    // exactly two frames, and swirl's 16 frames give the 16 * 0.11 s duration checked later.
    for (Loop l : {Loop{"bomb", 6}, Loop{"buff_frozen_ball", 15}, Loop{"buff_needle_thorn", 9},
                   Loop{"swirl", 16}, Loop{"effect_tail_ready_", 8}, Loop{"effect_tail_go_", 8}}) {
        for (int i = 1; i <= l.frames; ++i) {
            std::snprintf(name, sizeof name, "%s%04d.png", l.prefix, i);
            addFrame(name);
        }
    }
    // Only one animal gets smile frames. BoardBubbleLayersFollowTheCodeList relies on that when it
    // expects playElfAnimation to return null for every flag but 2.
    for (int i = 1; i <= 6; ++i) {
        std::snprintf(name, sizeof name, "Duck/Smile/Smile%04d.png", i);
        addFrame(name);
    }
}

class VisualsTest : public ::testing::Test {
protected:
    // The view must exist before the scene runs, and one frame is stepped with the empty scene
    // before a test adds nodes to it. The view is made only when the director has none.
    void SetUp() override {
        Director* d = Director::getInstance();
        if (!d->getOpenGLView()) {
            GLView* view = GLView::create(540, 960);
            view->setDesignResolutionSize(540, 960, ResolutionPolicy::EXACT_FIT);
            d->setOpenGLView(view);
        }
        Renderer::setInstance(nullptr);
        m_pScene = Scene::create();
        d->runWithScene(m_pScene);
        frames(1);
        addBubbleFrames();
        // A fixed seed makes the draws from the engine's generator the same on each run, so a
        // failure can be repeated.
        engine::srand(7);
    }
    void TearDown() override { Director::purge(); }
    // Time advances only here, in steps of 1/60 s, so the tests count frames instead of waiting:
    // 0.15 s is 9 frames and 0.5 s is 30, whatever the speed of the machine.
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(1.f / 60.f);
    }
    Scene* m_pScene = nullptr;
};

}  // namespace

// The one look-up every numbered animation goes through: frames that exist play
// at their delay, a missing one is left out and logged once, and the wait that
// stands in for a wholly missing animation lasts as long as the animation would.
TEST_F(VisualsTest, NumberedAnimationsLeaveOutMissingFramesAndLogEachOnce) {
    // The record of frames already reported outlives a single call, so it is emptied first;
    // otherwise a frame reported earlier would not be logged again and the counts below would be
    // too low.
    resetAnimationFrameLog();
    LogCapture log;
    // Matches a part of the line, so any prefix the logger adds does no harm, while the quotes
    // around the name keep it from matching inside a longer one.
    auto loggedMissing = [&log](const std::string& frame) {
        const std::string line = "frame '" + frame + "' not found";
        const std::vector<std::string> lines = log.lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&line](const std::string& l) { return l.find(line) != std::string::npos; });
    };
    // Both builds miss frames 7 and 8, yet each name may be logged only once. The duration follows
    // the frames found, 6 * 0.11 = 0.66 s, not the 8 asked for.
    for (int build = 0; build < 2; ++build) {
        Animation* loop = frameAnimation("bomb%04d.png", 1, 8, 0.11f);  // the bomb loop has 6 frames
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loop->getFrames().size(), 6u);
        EXPECT_FLOAT_EQ(loop->getDuration(), 6 * 0.11f);
    }
    EXPECT_EQ(loggedMissing("bomb0007.png"), 1);
    EXPECT_EQ(loggedMissing("bomb0008.png"), 1);
    EXPECT_EQ(loggedMissing("bomb0001.png"), 0);

    // With no frame at all the plain look-up gives null, which a caller must check; the OrWait
    // form gives a delay of 4 * 0.1 = 0.4 s instead, so a sequence built on it keeps its timing.
    EXPECT_EQ(frameAnimate("no_such_%04d.png", 1, 4, 0.1f), nullptr);
    FiniteTimeAction* wait = frameAnimateOrWait("no_such_%04d.png", 1, 4, 0.1f);
    ASSERT_NE(dynamic_cast<DelayTime*>(wait), nullptr);
    EXPECT_FLOAT_EQ(wait->getDuration(), 0.4f);
    FiniteTimeAction* play = frameAnimateOrWait("swirl%04d.png", 1, 16, 0.11f);
    ASSERT_NE(dynamic_cast<Animate*>(play), nullptr);
    EXPECT_FLOAT_EQ(play->getDuration(), 16 * 0.11f);

    // A new run logs again what the last one did.
    resetAnimationFrameLog();
    frameAnimation("bomb%04d.png", 1, 8, 0.11f);
    // The capture still holds the line from the first run, so the total is 2, not 1.
    EXPECT_EQ(loggedMissing("bomb0007.png"), 2);
}

TEST_F(VisualsTest, BoardBubbleLayersFollowTheCodeList) {
    // The expected flag is the animal's colour, or -1 when the list has none; elf and buff say
    // whether the animal and overlay layers exist.
    struct Case { std::vector<int> codes; int flag; bool elf; bool buff; bool animated; };
    // In a two-code list the colour comes first and the overlay second. A lone special code gives
    // an overlay without an animal, and an empty list still gives a valid bubble with neither
    // layer.
    const Case cases[] = {
        {{2, CELL_SHELL}, 2, true, true, false},
        {{3, CELL_FROZEN}, 3, true, true, false},  // a two-code list never animates its overlay
        {{CELL_FROZEN}, -1, false, true, true},
        {{CELL_NEEDLE}, -1, false, true, true},
        {{CELL_SWIRL}, -1, false, true, true},
        {{CELL_POISON}, -1, false, true, false},
        {{CELL_BOMB}, -1, false, true, false},
        {{CELL_COBWEB}, -1, false, true, false},
        {{}, -1, false, false, false},
    };
    for (const Case& c : cases) {
        BubbleSprite* b = BubbleSprite::create(c.codes);
        ASSERT_NE(b, nullptr);
        m_pScene->addChild(b);
        EXPECT_EQ(b->getSpriteFlag(), c.flag);
        EXPECT_EQ(b->m_pElfSprite != nullptr, c.elf);
        EXPECT_EQ(b->m_pBuffSprite != nullptr, c.buff);
        if (b->m_pBuffSprite) {
            // Read before any further frame is stepped, so the overlay's loop must already have
            // been started by create or by entering the scene.
            EXPECT_EQ(b->m_pBuffSprite->numberOfRunningActions() > 0, c.animated);
        }
        EXPECT_EQ(b->m_pTailSprite, nullptr);
        EXPECT_EQ(b->playElfAnimation(1) != nullptr, c.flag == 2);  // only the duck has smile frames
    }
}

TEST_F(VisualsTest, LeisureWobbleOnlyOnShellsAndNotTwice) {
    // The vector type is spelled out because create also has an overload taking a single number,
    // used for launcher bubbles; a bare {CELL_COBWEB} would pick that one.
    BubbleSprite* shell = BubbleSprite::create(std::vector<int>{1, CELL_SHELL});
    BubbleSprite* web = BubbleSprite::create(std::vector<int>{CELL_COBWEB});
    m_pScene->addChild(shell);
    m_pScene->addChild(web);
    web->playLeisureAction();
    EXPECT_FALSE(web->m_bActionPlaying);
    shell->playLeisureAction();
    EXPECT_TRUE(shell->m_bActionPlaying);
    EXPECT_EQ(shell->m_pBuffSprite->numberOfRunningActions(), 1u);
    // A call while the wobble is still playing must be ignored: a second action on the same
    // overlay would raise the count to 2.
    shell->playLeisureAction();
    EXPECT_EQ(shell->m_pBuffSprite->numberOfRunningActions(), 1u);
    frames(28);  // three 0.15 s steps = 27 frames, then the call-back
    EXPECT_FALSE(shell->m_bActionPlaying);
}

TEST_F(VisualsTest, BuffActionsByOverlay) {
    BubbleSprite* poison = BubbleSprite::create(std::vector<int>{CELL_POISON});
    m_pScene->addChild(poison);
    // A scale of 2 is a marker: an action that set the scale would overwrite it, so finding it
    // unchanged shows that the call did nothing.
    poison->setScale(2.f);
    poison->playBuffAction(6);  // not a colour: nothing at all
    EXPECT_FLOAT_EQ(poison->getScale(), 2.f);
    EXPECT_FALSE(poison->m_bActionPlaying);

    BubbleSprite* swirl = BubbleSprite::create(std::vector<int>{CELL_SWIRL});
    m_pScene->addChild(swirl);
    // With -1 the overlay plays alone. The call with colour 4 comes while m_bActionPlaying is
    // still true and must still attach an animal, so that flag does not block playBuffAction.
    swirl->playBuffAction(-1);
    EXPECT_TRUE(swirl->m_bActionPlaying);
    EXPECT_EQ(swirl->m_pAttachSprite, nullptr);
    swirl->playBuffAction(4);
    ASSERT_NE(swirl->m_pAttachSprite, nullptr);
    // 61 frames are just over 1 s, enough for the attached animal to shrink to nothing.
    frames(61);
    EXPECT_NEAR(swirl->m_pAttachSprite->getScale(), 0.f, 1e-4);  // pulled in, still attached

    BubbleSprite* needle = BubbleSprite::create(std::vector<int>{CELL_NEEDLE});
    m_pScene->addChild(needle);
    needle->playBuffAction(-1);
    EXPECT_TRUE(needle->m_bActionPlaying);
    frames(14);
    EXPECT_FALSE(needle->m_bActionPlaying);
}

// m_iBuffType must follow each change, from frozen to cracked ice to plain shell, and the last
// step must leave an overlay in place at z-order 2.
TEST_F(VisualsTest, FrozenShellChanges) {
    BubbleSprite* b = BubbleSprite::create(std::vector<int>{0, CELL_FROZEN});
    m_pScene->addChild(b);
    b->addRupture();
    EXPECT_EQ(b->m_iBuffType, CELL_CRACKED_ICE);
    b->addBubble();
    EXPECT_EQ(b->m_iBuffType, CELL_SHELL);
    ASSERT_NE(b->m_pBuffSprite, nullptr);
    EXPECT_EQ(b->m_pBuffSprite->getZOrder(), 2);
}

TEST_F(VisualsTest, LauncherBubbleTailAndProps) {
    // The single-number overload makes a launcher bubble, which has a shield and a tail. The tail
    // exists from the start but stays hidden until playTailAction.
    BubbleSprite* ready = BubbleSprite::create(3);
    m_pScene->addChild(ready);
    ASSERT_NE(ready->m_pShieldSprite, nullptr);
    EXPECT_FLOAT_EQ(ready->m_pShieldSprite->getScaleX(), 0.2f);
    EXPECT_FLOAT_EQ(ready->m_pShieldSprite->getScaleY(), 0.25f);
    EXPECT_FALSE(ready->m_pTailSprite->isVisible());
    ready->playTailAction();
    EXPECT_TRUE(ready->m_pTailSprite->isVisible());
    EXPECT_TRUE(ready->m_pShieldSprite->isVisible());

    // None of these values is accepted: the type stays 0 and no icon is attached, so a bad value
    // leaves the bubble as it was.
    for (int prop : {1, 2, 3, 9}) {
        ready->setPropType((PROP_TYPE)prop);
        EXPECT_EQ(ready->m_iPropType, 0);
        EXPECT_EQ(ready->m_pAttachSprite, nullptr);
    }
    ready->setPropType(PROP_BOMB);
    EXPECT_EQ(ready->m_iPropType, PROP_BOMB);
    // The icon is a separate attached sprite only during the fade. Afterwards it is gone and the
    // animal layer, fully opaque again, carries the prop's picture.
    ASSERT_NE(ready->m_pAttachSprite, nullptr);
    frames(32);  // the 0.5 s fade, then the call-back swaps the picture in
    EXPECT_EQ(ready->m_pAttachSprite, nullptr);
    EXPECT_EQ(ready->m_pElfSprite->getOpacity(), 255);
    EXPECT_EQ(ready->getSpriteFlag(), 3);  // the colour is kept under the prop icon

    BubbleSprite* board = BubbleSprite::create(std::vector<int>{3, CELL_SHELL});
    m_pScene->addChild(board);
    board->playTailAction();  // board bubbles have no tail
    EXPECT_EQ(board->m_pTailSprite, nullptr);
}

TEST_F(VisualsTest, CollisionBumpReturnsHome) {
    BubbleSprite* b = BubbleSprite::create(std::vector<int>{1, CELL_SHELL});
    m_pScene->addChild(b);
    b->playCollisionerAction(90.f);  // 90° pushes to the right
    frames(5);
    // Five frames in, the animal is more than 10 points out, beyond the reach allowed for a
    // neighbour bump below. By frame 11 it must be home with the playing flag cleared.
    EXPECT_GT(b->m_pElfSprite->getPositionX(), 10.f);
    EXPECT_NEAR(b->m_pElfSprite->getPositionY(), 0.f, 0.1f);
    frames(6);
    EXPECT_NEAR(b->m_pElfSprite->getPositionX(), 0.f, 1e-3);
    EXPECT_FALSE(b->m_bActionPlaying);
}

// Landings nearby bump a bubble again and again, often before the last bump has
// come home, mixed with its idle wobble; the animal and its shell must stay on the
// bubble's centre throughout and be back on it once the bumps die down.
TEST_F(VisualsTest, ManyRestartedBumpsKeepTheAnimalCentred) {
    // reach is the farthest a layer may get from the centre: 10 points for playCollisionAction
    // alone, 40 once playCollisionerAction is mixed in. Offsets adding up over restarted bumps
    // would exceed it.
    struct Case { const char* what; float reach; bool shotBumps; };
    const Case cases[] = {
        {"neighbour bumps only", 10.f, false},
        {"neighbour bumps and the shot's own", 40.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BubbleSprite* b = BubbleSprite::create(std::vector<int>{4, CELL_SHELL});
        m_pScene->addChild(b);
        float farthest = 0.f;
        for (int k = 0; k < 80; ++k) {
            if (k % 3 == 0) b->playLeisureAction();
            // Spreads the directions over -90 to 89 without repeats: k = 0 gives -90, k = 1 gives
            // -53, and k = 5 gives 185 % 180 - 90 = -85.
            const float angle = (float)(k * 37 % 180) - 90.f;
            if (c.shotBumps && k % 7 == 0) b->playCollisionerAction(angle);
            else b->playCollisionAction(angle);
            // The wait cycles through 0 to 4 frames while wobbles come every 3rd and shot bumps
            // every 7th step, so the actions interrupt each other at many different points.
            for (int f = 0; f < k % 5; ++f) {  // 0..4 frames: most bumps are cut short
                frames(1);
                for (Sprite* layer : {b->m_pElfSprite, b->m_pBuffSprite})
                    farthest = std::max(farthest, layer->getPosition().length());
            }
        }
        EXPECT_LE(farthest, c.reach + 0.01f);
        // Long enough for whatever is still running, as the wobble needs 27 frames and its
        // call-back one more.
        frames(30);
        for (Sprite* layer : {b->m_pElfSprite, b->m_pBuffSprite}) {
            EXPECT_NEAR(layer->getPositionX(), 0.f, 1e-3);
            EXPECT_NEAR(layer->getPositionY(), 0.f, 1e-3);
            // Scale is checked as well as position, since a cut-short action could leave a layer
            // stretched while still centred.
            EXPECT_FLOAT_EQ(layer->getScaleX(), 1.f);
            EXPECT_FLOAT_EQ(layer->getScaleY(), 1.f);
        }
        EXPECT_FALSE(b->m_bActionPlaying);
        b->removeFromParent();
    }
}

TEST_F(VisualsTest, ParticleKinds) {
    ParticleManager* pm = ParticleManager::shareParticleManager();
    // 0 and 10 lie outside the known kinds and give null, so callers must check before adding the
    // result to a parent.
    EXPECT_EQ(pm->particleWithType(0), nullptr);
    EXPECT_EQ(pm->particleWithType(10), nullptr);
    ParticleSystem* a = pm->particleWithType(PARTICLE_ICE_BREAK);
    ParticleSystem* b = pm->particleWithType(PARTICLE_ICE_BREAK);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Each call must build a new system: a shared one could not have two parents, and its removal
    // would end both effects.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->getTotalParticles(), 10u);
    EXPECT_FLOAT_EQ(a->getStartSize(), 10.f);
    EXPECT_FLOAT_EQ(a->getEndSize(), 30.f);
    EXPECT_FLOAT_EQ(a->getSpeed(), 200.f);
    // Auto-remove: the splinters leave their parent once they have died.
    a->retain();  // keep it past its own removal so the test can look at it
    m_pScene->addChild(a);
    frames(120);
    EXPECT_EQ(a->getParent(), nullptr);
    a->release();
}

TEST_F(VisualsTest, ShakeEndsWhereItStarted) {
    Node* n = Node::create();
    n->setPosition(100.f, 200.f);
    m_pScene->addChild(n);
    n->runAction(ShakeAction::create(0.5f, 10.f));
    frames(2);  // first step, t close to 0
    EXPECT_NEAR(n->getPositionX(), 100.f, 1.f);
    EXPECT_NEAR(n->getPositionY(), 200.f, 1.f);
    float maxDx = 0.f;
    // With the 2 frames above this makes 29, one short of the 30 that 0.5 s takes, so every
    // position read here belongs to the shake itself, bounded by its strength of 10.
    for (int i = 0; i < 27; ++i) {
        frames(1);
        maxDx = std::max(maxDx, std::fabs(n->getPositionX() - 100.f));
        EXPECT_LE(std::fabs(n->getPositionX() - 100.f), 10.f);
    }
    // Without this, an action that never moved the node would pass all the other checks.
    EXPECT_GT(maxDx, 0.f);
    frames(5);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100.f);
    EXPECT_FLOAT_EQ(n->getPositionY(), 200.f);
}

namespace {
// Character pictures of a given glyph width written to a temporary folder.
std::string writeGlyphs(int width) {
    // The folder name carries the width, so glyph sets of different widths do not overwrite each
    // other. mkdir -p also accepts a folder left by an earlier run.
    std::string dir = testing::TempDir() + "ba_glyphs_" + std::to_string(width) + "/";
    std::string cmd = "mkdir -p " + dir;
    if (std::system(cmd.c_str()) != 0) return "";
    std::vector<uint8_t> rgba((size_t)width * 40 * 4, 255);
    for (const char* c : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "p"})
        writePng(dir + "g" + c + ".png", width, 40, rgba);
    // Returns a file name prefix, not a folder: Number completes it with the character and ".png",
    // as in "g7.png". An empty string means the folder could not be made.
    return dir + "g";
}
}  // namespace

TEST_F(VisualsTest, NumberLayoutByAlignment) {
    const std::string key = writeGlyphs(30);
    ASSERT_FALSE(key.empty());
    Number* n = Number::create();
    m_pScene->addChild(n);
    n->setNumber(55);  // no key yet: nothing changes
    EXPECT_STREQ(n->getNumber(), "0");
    EXPECT_EQ(n->getCount(), 0);

    n->setKeyName(key.c_str());
    n->setOffsetX(0.1f);
    n->setNumber(120);
    // Neighbours are 27 apart in every row: the glyph width 30 less the 0.1 overlap, 30 * 0.9.
    // Left starts half a glyph in, at 15, and right ends at -15; centre puts the middle of three
    // digits at -15.
    struct Case { NUMBER_ALIGNMENT align; float x0, x1, x2; };
    for (Case c : {Case{NUMBER_ALIGN_CENTER, -42.f, -15.f, 12.f}, Case{NUMBER_ALIGN_LEFT, 15.f, 42.f, 69.f},
                   Case{NUMBER_ALIGN_RIGHT, -69.f, -42.f, -15.f}}) {
        n->setAlignment(c.align);
        EXPECT_NEAR(n->getDigitSprite(0)->getPositionX(), c.x0, 1e-3);
        EXPECT_NEAR(n->getDigitSprite(1)->getPositionX(), c.x1, 1e-3);
        EXPECT_NEAR(n->getDigitSprite(2)->getPositionX(), c.x2, 1e-3);
        // The fourth digit sprite exists but is hidden, so unused places must be switched off
        // rather than left showing an old digit.
        EXPECT_FALSE(n->getDigitSprite(3)->isVisible());
    }
    // Sixteen characters go in and the first 14 stay; the rest are dropped from the end.
    n->setNumber("1234567890123456");
    EXPECT_EQ(n->getCount(), 14);
    EXPECT_STREQ(n->getNumber(), "12345678901234");
    n->setNumber("3.5");
    EXPECT_TRUE(n->getDigitSprite(1)->isVisible());  // the point uses "gp.png"
}

TEST_F(VisualsTest, ScoreBarFillsAndLightsStarsOnce) {
    auto* audio = AudioEngine::getInstance();
    // The engine takes ownership of the backend, so the recorder is fetched back as a borrowed
    // pointer, valid only until the backend is replaced.
    audio->setBackend(std::make_unique<NullAudioBackend>());
    NullAudioBackend* rec = audio->getNullBackend();
    ASSERT_NE(rec, nullptr);
    // Sound effects are switched on through this global so that the star sound can reach the
    // recorder.
    g_bAllowedVoice = true;

    GameProgress* bar = GameProgress::create(10000, 20000, 40000);
    ASSERT_NE(bar, nullptr);
    m_pScene->addChild(bar);
    // The first argument is the new total and the second the gain that led to it. The last
    // threshold is the full bar, so 4000 of 40000 is 10 %.
    bar->setProgress(4000, 4000);
    EXPECT_NEAR(bar->getPercentage(), 10.f, 1e-4);
    EXPECT_EQ(bar->getStarLevel(), 0);
    // Reaching a threshold exactly is enough for its star.
    bar->setProgress(10000, 6000);
    EXPECT_EQ(bar->getStarLevel(), 1);
    // The total is still above the first threshold, but its star is already lit, so the sound
    // count stays at 1.
    bar->setProgress(12000, 2000);
    EXPECT_EQ(rec->countOf("playEffect", "music/effect/StarLevel.ogg"), 1);
    EXPECT_NE(bar->getStar(1), nullptr);
    EXPECT_EQ(bar->getStar(2), nullptr);

    // The jump from 12000 to 50000 crosses 20000 and 40000 together, and each star plays its own
    // sound, 1 + 2 = 3. The bar stops at 100 % although 50000 / 40000 is 125 %.
    bar->setProgress(50000, 38000);  // past the last threshold in one gain
    EXPECT_EQ(bar->getStarLevel(), 3);
    EXPECT_EQ(rec->countOf("playEffect", "music/effect/StarLevel.ogg"), 3);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);
    bar->setProgress(60000, 10000);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);

    // With a last threshold of 0 the share would be 0 / 0; the bar must show 0 % instead of a
    // value that is not a number.
    GameProgress* empty = GameProgress::create(0, 0, 0);  // a board worth nothing
    m_pScene->addChild(empty);
    empty->setProgress(0, 0);
    EXPECT_FLOAT_EQ(empty->getPercentage(), 0.f);
}
