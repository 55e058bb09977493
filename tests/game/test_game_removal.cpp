// The removal pipeline and the score's floating numbers seen through real shots:
// the clean effects of one matched set follow each other, every set starts its
// delays afresh, the sounds of a landing play once each, and the combo badge
// comes and goes.
#include <vector>
#include "game_harness.h"
#include "Number.h"
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/LabelAtlas.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

using gametest::GameRun;
using engine::Vec2;

namespace {
engine::SpriteFrame* cleanFrame(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "clean_effect_%04d.png", i);
    return engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
}

// The clean effects now on the scene, in the order they were added, each as the
// number of the frame it shows (-1 for none of the nine).
std::vector<int> cleanEffectFrames(GameLayer* layer) {
    std::vector<int> out;
    for (engine::Node* child : layer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (!sprite || dynamic_cast<BubbleSprite*>(child) || child->getZOrder() != 2) continue;
        int shown = -1;
        for (int i = 0; i <= 8 && shown < 0; ++i)
            if (sprite->isFrameDisplayed(cleanFrame(i))) shown = i;
        if (shown >= 0) out.push_back(shown);
    }
    return out;
}

std::vector<Number*> numbers(GameLayer* layer) {
    std::vector<Number*> out;
    for (engine::Node* child : layer->getChildren())
        if (auto* n = dynamic_cast<Number*>(child)) out.push_back(n);
    return out;
}
}  // namespace

TEST(GameRemoval, CleanEffectsOfASetFollowEachOtherAndEverySetStartsAfresh) {
    GameRun run("game_combo.xml", 4);  // every shot is colour 2
    run.waitForCrawl();
    engine::NullAudioBackend* audio = engine::AudioEngine::getInstance()->getNullBackend();
    ASSERT_TRUE(audio != nullptr);
    ASSERT_NE(cleanFrame(0), nullptr);
    // Two matching landings in a row, three bubbles each: the effects start
    // 0.07, 0.14 and 0.21 s after their removal began, the second set too.
    for (int shot = 0; shot < 2; ++shot) {
        Vec2 aim = shot == 0 ? Vec2(270, 600) : run.aimAt(1, 0);
        audio->clearCalls();
        ASSERT_TRUE(run.fireUntilLanding(aim));
        EXPECT_EQ(audio->countOf("playEffect", "music/effect/hit.mp3"), 1);
        EXPECT_EQ(audio->countOf("playEffect", "music/effect/Pop.ogg"), 1);
        engine::Node* badge = run.layer->getChildByTag(11);
        auto* comboLabel = dynamic_cast<engine::LabelAtlas*>(run.layer->getChildByTag(10));
        ASSERT_TRUE(comboLabel != nullptr);
        if (shot == 0) {
            EXPECT_EQ(badge, nullptr) << "a combo of 1 shows nothing";
        } else {
            ASSERT_TRUE(badge != nullptr);
            EXPECT_EQ(badge->getZOrder(), 3);
            EXPECT_EQ(badge->getPosition(), Vec2(345, 200));
            EXPECT_EQ(comboLabel->getString(), "2");
            EXPECT_EQ(comboLabel->getPosition(), Vec2(415, 200));
            EXPECT_FLOAT_EQ(comboLabel->getScale(), 0.8f);
        }
        run.host->step(1);  // the removal runs
        EXPECT_EQ(cleanEffectFrames(run.layer), (std::vector<int>{0, 0, 0}));
        // 0.245 s on: 0.175, 0.105 and 0.035 s into the animations.
        run.host->step(15);
        EXPECT_EQ(cleanEffectFrames(run.layer), (std::vector<int>{2, 1, 0}));
        run.host->step(60);
        EXPECT_TRUE(cleanEffectFrames(run.layer).empty()) << "the effects remove themselves";
        // 1.26 s on, the 0.8 s badge is gone and the label's text cleared.
        EXPECT_EQ(run.layer->getChildByTag(11), nullptr);
        EXPECT_EQ(comboLabel->getString(), "");
    }
    EXPECT_EQ(run.layer->getComboCount(), 2);
}

TEST(GameRemoval, EachThawedBubbleSoundsTheIceOnce) {
    GameRun run("game_ice.xml", 1);
    run.waitForCrawl();
    engine::NullAudioBackend* audio = engine::AudioEngine::getInstance()->getNullBackend();
    ASSERT_TRUE(audio != nullptr);
    audio->clearCalls();
    ASSERT_TRUE(run.fire(270, 600));
    EXPECT_EQ(audio->countOf("playEffect", "music/effect/Ice.ogg"), 1);
    EXPECT_EQ(audio->countOf("playEffect", "music/effect/Pop.ogg"), 1);
    EXPECT_EQ(run.codes(2, 4), (std::vector<int>{2, CELL_SHELL}));
}

TEST(GameRemoval, FloatingNumberRisesLowOnTheScreenAndPulsesAbove) {
    GameRun run("game_match.xml", 1);
    run.layer->playScoreAction(Vec2(100, 229.9f), 200);
    run.layer->playScoreAction(Vec2(300, 230.f), 200);
    std::vector<Number*> shown = numbers(run.layer);
    ASSERT_EQ(shown.size(), 2u);
    for (Number* n : shown) {
        EXPECT_FLOAT_EQ(n->getScale(), 0.7f);
        EXPECT_EQ(n->getZOrder(), 2);
        n->retain();
    }
    run.host->step(15);  // 0.25 s
    EXPECT_GT(shown[0]->getPositionY(), 250.f) << "below 230 it rises";
    EXPECT_FLOAT_EQ(shown[0]->getPositionX(), 100.f);
    EXPECT_FLOAT_EQ(shown[1]->getPositionY(), 230.f) << "from 230 on it stays";
    EXPECT_GT(shown[1]->getScale(), 0.75f) << "and pulses";
    run.host->step(40);
    EXPECT_TRUE(numbers(run.layer).empty()) << "both remove themselves";
    for (Number* n : shown) n->release();
}

TEST(GameRemoval, CellsOffTheGridAreIgnoredByTheRules) {
    GameRun run("game_match.xml", 1);
    std::string before = run.layer->dumpState();
    for (auto rc : {std::make_pair(-1, 3), std::make_pair(60, 0), std::make_pair(2, 9), std::make_pair(2, -1)}) {
        run.layer->setSameBubble(2, rc.first, rc.second);
        run.layer->playCollisionAction(rc.first, rc.second, 30.f);
        tagBubble entry;
        entry.nRow = rc.first;
        entry.nCol = rc.second;
        entry.vecFlag = {2, CELL_SHELL};
        run.layer->callBackRemoveBubble(run.layer, entry);
        run.layer->callBackCreateParticleAndbody(run.layer, entry);
    }
    run.host->step(2);
    EXPECT_EQ(run.layer->dumpState(), before);
    EXPECT_TRUE(run.layer->canShoot());
}
