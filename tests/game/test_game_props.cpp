// The prop bar and the level props played through real touches: loading shot
// props into the launcher with their refunds, presses that must do nothing,
// time stop and recovery with their timings and looping sounds, and the clouds
// with the clean-up that blows them away.
#include "test_game_props_support.h"
#include "engine/LabelAtlas.h"
#include "engine/UserDefault.h"

using gametest::GameRun;
using namespace proptest;

namespace {

int bannerCount(GameRun& run) {
    int n = 0;
    for (engine::Node* child : run.layer->getChildren())
        if (child->getTag() == 21) ++n;
    return n;
}

std::vector<std::string> badgeTexts(GameRun& run) {
    std::vector<std::string> out;
    for (engine::LabelAtlas* label : run.layer->getPropCountLabels()) out.push_back(label->getString());
    return out;
}

bool keySet(const char* key) { return engine::UserDefault::getInstance()->getBoolForKey(key, false); }

}  // namespace

// rand() pinned to 30 hands every next bubble a free chain prop (30 % 30 == 0, 30 % 4 == 2).
TEST(GamePropBar, LoadsShotPropsAndGivesBackOnlyBoughtOnes) {
    GameRun run("prop_field.xml", 30);
    run.waitForPlay();
    registerBarMenus(run);
    ASSERT_EQ(run.layer->getNextSprite()->m_iPropType, PROP_CHAIN) << "the free prop of the fixture";
    EXPECT_EQ(badgeTexts(run), (std::vector<std::string>{"1", "1", "1", "1"}));

    tapProp(run, kBombX);
    EXPECT_EQ(g_iProp_Bomb, 0);
    EXPECT_EQ(run.layer->getReadySprite()->m_iPropType, PROP_BOMB);
    EXPECT_EQ(bannerCount(run), 1);
    EXPECT_EQ(audio()->countOf("playEffect", "music/effect/Props.ogg"), 1);

    // Chain over the bought bomb: the bomb goes back to its counter.
    tapProp(run, kChainX);
    EXPECT_EQ(g_iProp_Chain, 0);
    EXPECT_EQ(g_iProp_Bomb, 1);
    EXPECT_EQ(run.layer->getReadySprite()->m_iPropType, PROP_CHAIN);

    // Swap: the free chain bubble is ready now; covering it refunds nothing.
    tap(run, 320, 120);
    ASSERT_EQ(run.layer->getReadySprite()->m_iPropType, PROP_CHAIN);
    tapProp(run, kCrossX);
    EXPECT_EQ(g_iProp_Cross, 0);
    EXPECT_EQ(g_iProp_Chain, 0) << "a free prop is not refunded as if paid";
    EXPECT_EQ(run.layer->getReadySprite()->m_iPropType, PROP_CROSS);

    // Swap back: the bought chain is still bought on its bubble.
    tap(run, 320, 120);
    ASSERT_EQ(run.layer->getReadySprite()->m_iPropType, PROP_CHAIN);
    tapProp(run, kBombX);
    EXPECT_EQ(g_iProp_Bomb, 0);
    EXPECT_EQ(g_iProp_Chain, 1);

    // A counter at 0 does nothing: no prop, no banner sound.
    tapProp(run, kCrossX);
    EXPECT_EQ(g_iProp_Cross, 0);
    EXPECT_EQ(run.layer->getReadySprite()->m_iPropType, PROP_BOMB);
    EXPECT_EQ(audio()->countOf("playEffect", "music/effect/Props.ogg"), 4);
    run.host->step(1);
    EXPECT_EQ(badgeTexts(run), (std::vector<std::string>{"1", "0", "1", "0"}));
}

TEST(GamePropBar, PressesThatMustDoNothing) {
    {
        // Needle balls only: no colour to offer, so the launcher is empty.
        GameRun run("prop_needles.xml");
        run.waitForPlay();
        registerBarMenus(run);
        ASSERT_EQ(run.layer->getReadySprite(), nullptr);
        tapProp(run, kBombX);
        EXPECT_EQ(g_iProp_Bomb, 1) << "nothing to load: the prop stays in its counter";
        EXPECT_EQ(bannerCount(run), 0);
    }
    {
        GameRun run("prop_field.xml");
        registerBarMenus(run);
        // Before play runs the bar is off.
        tapProp(run, kBombX);
        EXPECT_EQ(g_iProp_Bomb, 1);
        run.waitForPlay();
        registerBarMenus(run);
        // The time stop lies beyond the window's right edge until the strip slides.
        tap(run, barX(run, kTimeStandsX), 40);
        EXPECT_EQ(g_iProp_TimeStands, 1);
        EXPECT_FALSE(run.layer->isTimeStands());
        // Clean-up without clouds shows the hint picture and keeps its count.
        slideBar(run);
        tapProp(run, kCleanUpX);
        EXPECT_EQ(g_iProp_CleanUp, 1);
        EXPECT_NE(run.layer->getChildByTag(42), nullptr);
    }
}

TEST(GameLevelProps, HoldTheBoardForTheirTimeThenStopTheirLoop) {
    struct Case {
        const char* name;
        float stripX, otherX;
        int32_t* counter;
        int32_t* otherCounter;
        const char* sound;
        const char* key;
        float seconds;
        float speed;
        int tag;
    } cases[] = {
        {"time stop", kTimeStandsX, kRecoveryX, &g_iProp_TimeStands, &g_iProp_RecoveryForce, "music/effect/Clock.ogg",
         "CLOCKMUSICID", 4.8f, 0.f, 22},
        {"recovery", kRecoveryX, kTimeStandsX, &g_iProp_RecoveryForce, &g_iProp_TimeStands,
         "music/effect/Recovery.ogg", "RECOVERYMUSICID", 5.0f, 1.2f, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run("prop_field.xml");
        run.waitForCrawl();
        registerBarMenus(run);
        slideBar(run);
        float base = run.layer->getMoveSpeed();
        tapProp(run, c.stripX);
        int used = 0;  // frames since the prop took effect
        EXPECT_EQ(*c.counter, 0);
        EXPECT_FLOAT_EQ(run.layer->getMoveSpeed(), c.speed);
        EXPECT_NE(run.layer->getChildByTag(c.tag), nullptr);
        bool looped = false;
        unsigned int id = lastEffectId(c.sound, &looped);
        EXPECT_TRUE(looped);
        EXPECT_TRUE(effectActive(id));
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(c.key, 0), static_cast<int>(id));

        // The other level prop waits until this one is over.
        tapProp(run, c.otherX);
        used += 2;
        EXPECT_EQ(*c.otherCounter, 1);

        float offset = run.layer->getScrollOffset();
        run.host->step(60);
        used += 60;
        float moved = run.layer->getScrollOffset() - offset;
        if (c.speed == 0.f) {
            EXPECT_FLOAT_EQ(moved, 0.f) << "the board stands still";
        } else {
            EXPECT_NEAR(moved, c.speed * 32.f, 2.f) << "the board is pushed back up";
        }

        int frames = static_cast<int>(c.seconds * 60.f + 0.5f);
        run.host->step(frames - used - 3);
        EXPECT_TRUE(c.speed == 0.f ? run.layer->isTimeStands() : run.layer->isRecoveryForce());
        EXPECT_TRUE(effectActive(id));
        run.host->step(6);
        EXPECT_FALSE(run.layer->isTimeStands());
        EXPECT_FALSE(run.layer->isRecoveryForce());
        EXPECT_FALSE(effectActive(id)) << "the loop ends with the prop";
        EXPECT_EQ(run.layer->getChildByTag(c.tag), nullptr);
        EXPECT_FLOAT_EQ(run.layer->getSavedMoveSpeed(), base);
        EXPECT_LT(run.layer->getMoveSpeed(), 0.f) << "the board descends again";
    }
}

TEST(GameLevelProps, LeavingTheLevelStopsTheLoopingSounds) {
    for (float stripX : {kTimeStandsX, kRecoveryX}) {
        GameRun run("prop_field.xml");
        run.waitForPlay();
        registerBarMenus(run);
        slideBar(run);
        tapProp(run, stripX);
        const char* sound = stripX == kTimeStandsX ? "music/effect/Clock.ogg" : "music/effect/Recovery.ogg";
        unsigned int id = lastEffectId(sound);
        ASSERT_TRUE(effectActive(id)) << sound;
        run.host->step(30);
        run.host->runScene(engine::Scene::create());
        run.layer = nullptr;
        run.host->step(2);
        EXPECT_FALSE(effectActive(id)) << sound << " must not loop on after the level";
    }
}

TEST(GameClouds, ByStoryLevelAndChance) {
    // rand() 1 rolls 1 (clouds by chance), 99 rolls 99 (none by chance).
    struct Case {
        int level, rand;
        bool clouds;
    } cases[] = {{3, 1, false}, {6, 1, false}, {7, 99, true}, {8, 99, false}, {8, 1, true}};
    for (const Case& c : cases) {
        GameRun run("prop_field.xml", c.rand, c.level);
        run.host->step(1);
        SCOPED_TRACE(c.level);
        EXPECT_EQ(run.layer->hasObstacle(), c.clouds);
        engine::Node* clouds = run.layer->getChildByTag(33);
        EXPECT_EQ(clouds != nullptr, c.clouds);
        if (clouds) {
            EXPECT_EQ(clouds->getChildren().size(), 13u);
        }
        EXPECT_EQ(keySet("HASOBSTACLE"), c.clouds);
    }
}

TEST(GameClouds, KeptKeyCarriesCloudsOnUntilTheCleanUp) {
    GameRun run("prop_field.xml", 99, 7);
    ASSERT_TRUE(run.layer->hasObstacle());
    EXPECT_TRUE(keySet("HASOBSTACLE"));
    // Left some other way than winning, losing or the clean-up: the key stays.
    openLevel(run, 3, "prop_field.xml");
    EXPECT_FALSE(run.layer->hasObstacle()) << "never on the first six levels";
    EXPECT_TRUE(keySet("HASOBSTACLE")) << "and the key stays as it was";
    openLevel(run, 8, "prop_field.xml");
    ASSERT_TRUE(run.layer->hasObstacle()) << "the kept key brings the clouds back";

    engine::Node* layer = run.layer->getChildByTag(33);
    ASSERT_NE(layer, nullptr);
    engine::Vec2 mirrored = layer->getChildren()[1]->getPosition();   // "yun2.png" 1, mirrored
    engine::Vec2 plain = layer->getChildren()[0]->getPosition();      // "yun2.png" 0
    run.waitForPlay();
    registerBarMenus(run);
    slideBar(run);
    tapProp(run, kCleanUpX);
    EXPECT_EQ(g_iProp_CleanUp, 0);
    EXPECT_FALSE(run.layer->hasObstacle());
    EXPECT_FALSE(keySet("HASOBSTACLE"));
    EXPECT_EQ(audio()->countOf("playEffect", "music/effect/Wind.ogg"), 1);
    run.host->step(54);  // 0.5 s wait and half of the 1 s slide
    ASSERT_NE(run.layer->getChildByTag(33), nullptr);
    EXPECT_GT(layer->getChildren()[1]->getPositionX(), mirrored.x + 100) << "mirrored clouds leave right";
    EXPECT_LT(layer->getChildren()[0]->getPositionX(), plain.x - 100) << "the others leave left";
    run.host->step(20);
    EXPECT_EQ(run.layer->getChildByTag(33), nullptr) << "the layer goes 1.2 s after the clean-up";

    openLevel(run, 9, "prop_field.xml");
    EXPECT_FALSE(run.layer->hasObstacle()) << "cleared key, no chance: no clouds";
}
