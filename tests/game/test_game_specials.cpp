// The special bubbles through real shots on small fixture levels: the needle's
// pop, the swirl's swallow, the cobweb's wobble, the frozen ball's ice, the time
// bomb's clock from arming to explosion or disarming, and the poison ball
// falling with its cluster.
#include <vector>
#include "game_harness.h"
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

using gametest::GameRun;
using engine::Vec2;

namespace {
// Cell contents compare as whole vectors, so the order counts: colour first, then the cover, as in
// {2, CELL_SHELL}. In the checks a Codes value sits in its own parentheses, because the
// preprocessor would otherwise split a macro argument at the comma inside the braces.
typedef std::vector<int> Codes;

// The backend keeps a record of calls, which the tests count by function name and sound path.
// Clear it just before the shot so that sounds from the set-up do not enter the counts.
engine::NullAudioBackend* audio() { return engine::AudioEngine::getInstance()->getNullBackend(); }

// Goes from the layer to the clock node (tag 31) and on to its digits (tag 32). The result is null
// both when no clock is up and when the child is not a LabelAtlas. The label belongs to the clock,
// so do not use a kept pointer once the clock has been removed.
engine::LabelAtlas* clockLabel(GameLayer* layer) {
    engine::Node* clock = layer->getChildByTag(31);
    return clock ? dynamic_cast<engine::LabelAtlas*>(clock->getChildByTag(32)) : nullptr;
}

// Steps (at most a second and a bit) until the bomb clock's count has moved.
bool waitForTick(GameRun& run) {
    int before = run.layer->getBombDelayTime();
    // At 60 frames a second a one-second tick falls within 60 frames; the other five are slack.
    for (int i = 0; i < 65; ++i) {
        run.host->step(1);
        // Any change ends the wait, a reset to 60 as much as a count down, so callers still have
        // to check the new value themselves.
        if (run.layer->getBombDelayTime() != before) return true;
    }
    return false;
}
}  // namespace

// The shot lands at (1,4), which touches both the needle at (2,4) and the swirl at (2,5), so this
// also settles which of the two wins when both could act.
TEST(GameSpecials, NeedlePopsAShotThatMakesNoGroupAndTheSwirlBesideItStaysStill) {
    GameRun run("special_needle.xml", 4);  // colour 2: no partner next to (1,4)
    run.waitForCrawl();
    ASSERT_TRUE(audio() != nullptr);
    audio()->clearCalls();
    ASSERT_TRUE(run.fireUntilLanding(Vec2(270, 600)));
    EXPECT_TRUE(run.layer->canShoot()) << "the launcher is ready at once";
    EXPECT_EQ(run.layer->getComboCount(), 0);
    BubbleSprite* needle = run.layer->spriteAt(2, 4);
    BubbleSprite* swirl = run.layer->spriteAt(2, 5);
    ASSERT_TRUE(needle && swirl && needle->m_pBuffSprite);
    // Four frames after the landing the thorns are caught in mid-swell; the 20 further frames
    // below let the animation finish, so that scale and playing flag can be checked at rest.
    run.host->step(4);
    EXPECT_GT(needle->m_pBuffSprite->getScale(), 1.05f) << "the thorns swell";
    EXPECT_EQ(swirl->m_pAttachSprite, nullptr) << "the needle came first";
    // The shot drops like a bubble that lost its hold; nothing else moves.
    EXPECT_TRUE(run.empty(1, 4));
    EXPECT_EQ(run.layer->spriteAt(1, 4), nullptr);
    EXPECT_TRUE(run.layer->existDynamicBody());
    EXPECT_EQ(run.codes(2, 4), (Codes{CELL_NEEDLE}));
    EXPECT_EQ(run.codes(2, 5), (Codes{CELL_SWIRL}));
    // One hit sound and no swirl sound confirm that a single special reacted to this landing.
    EXPECT_EQ(audio()->countOf("playEffect", "music/effect/hit.mp3"), 1);
    EXPECT_EQ(audio()->countOf("playEffect", "music/effect/Swirl.ogg"), 0);
    run.host->step(20);
    EXPECT_FLOAT_EQ(needle->m_pBuffSprite->getScale(), 1.f);
    EXPECT_FALSE(needle->m_bActionPlaying);
}

TEST(GameSpecials, AGroupBesideANeedleOrASwirlIsMatchedAndTheyDoNotReact) {
    // The aim is a plain function pointer, so its lambdas cannot capture anything. It takes the
    // run because aimAt needs the live board, which exists only once the loop has built it.
    struct Case { const char* level; Vec2 (*aim)(GameRun&); int specialRow, specialCol; };
    const Case cases[] = {
        // colour 3 at (1,3): (2,1)-(2,3) match, the needle (2,4) is beside it
        {"special_needle.xml", [](GameRun& r) { return r.aimAt(1, 3); }, 2, 4},
        // colour 3 at (1,4): (2,5)-(2,8) match, the swirl (2,4) is beside it
        {"special_swirl.xml", [](GameRun&) { return Vec2(270, 600); }, 2, 4},
    };
    for (const Case& c : cases) {
        // The same second argument gives colour 3 on both levels, where 4 gives colour 2. The
        // mapping depends on the level's candidates, hence the check of the ready bubble before
        // firing.
        GameRun run(c.level, 5);
        run.waitForCrawl();
        ASSERT_EQ(run.layer->getReadySprite()->getSpriteFlag(), 3);
        audio()->clearCalls();
        ASSERT_TRUE(run.fireUntilLanding(c.aim(run))) << c.level;
        BubbleSprite* special = run.layer->spriteAt(c.specialRow, c.specialCol);
        ASSERT_TRUE(special && special->m_pBuffSprite);
        // This is the same moment at which a popping needle is already above 1.05, so a scale of
        // exactly 1 means that no pop began. For the swirl the telling check is the missing
        // attached sprite.
        run.host->step(4);
        EXPECT_FLOAT_EQ(special->m_pBuffSprite->getScale(), 1.f) << c.level;
        EXPECT_EQ(special->m_pAttachSprite, nullptr) << c.level;
        EXPECT_EQ(run.layer->getComboCount(), 1) << c.level;
        EXPECT_EQ(audio()->countOf("playEffect", "music/effect/Pop.ogg"), 1) << c.level;
        EXPECT_EQ(audio()->countOf("playEffect", "music/effect/Swirl.ogg"), 0) << c.level;
        // Each comparison works in both directions: (2,3) must be empty on the needle level, where
        // it belonged to the group, and still filled on the swirl level. The next line does the
        // reverse for (2,6).
        EXPECT_EQ(run.codes(2, 3).empty(), std::string(c.level) == "special_needle.xml") << c.level;
        EXPECT_EQ(run.codes(2, 6).empty(), std::string(c.level) == "special_swirl.xml") << c.level;
    }
}

TEST(GameSpecials, SwirlSwallowsTheShotWithoutScoreFallOrBody) {
    GameRun run("special_swirl.xml", 4);  // colour 2 lands at (1,4) beside the swirl
    run.waitForCrawl();
    audio()->clearCalls();
    // Read after the crawl begins and before the shot, so the final check shows that a swallowed
    // bubble still costs exactly one shot.
    int shotsBefore = run.layer->getCanShootNum();
    ASSERT_TRUE(run.fireUntilLanding(Vec2(270, 600)));
    EXPECT_TRUE(run.layer->canShoot());
    EXPECT_TRUE(run.empty(1, 4));
    EXPECT_EQ(run.layer->spriteAt(1, 4), nullptr);
    EXPECT_FALSE(run.layer->existDynamicBody()) << "it does not fall";
    EXPECT_EQ(run.layer->getComboCount(), 0);
    EXPECT_EQ(audio()->countOf("playEffect", "music/effect/Swirl.ogg"), 1);
    EXPECT_EQ(audio()->countOf("playEffect", "music/effect/hit.mp3"), 0);
    BubbleSprite* swirl = run.layer->spriteAt(2, 4);
    ASSERT_TRUE(swirl != nullptr);
    ASSERT_TRUE(swirl->m_pAttachSprite != nullptr) << "the duck is drawn into the swirl";
    engine::SpriteFrame* duck = engine::SpriteFrameCache::getInstance()->spriteFrameByName("yazi.png");
    EXPECT_TRUE(swirl->m_pAttachSprite->isFrameDisplayed(duck));
    // The spin takes one second, about 60 frames, so 70 frames leave a small margin before the
    // scale must be 0.
    run.host->step(70);
    EXPECT_FLOAT_EQ(swirl->m_pAttachSprite->getScale(), 0.f) << "spun away to nothing in 1 s";
    EXPECT_EQ(run.codes(2, 4), (Codes{CELL_SWIRL})) << "the swirl stays";
    EXPECT_EQ(run.layer->getScoreNum(), 0);
    EXPECT_EQ(run.layer->getCanShootNum(), shotsBefore - 1);
}

TEST(GameSpecials, SwirlWhoseSpriteIsGoneStillSwallows) {
    GameRun run("special_swirl.xml", 4);
    // The removal's second step alone takes a cell's sprite away and leaves its codes.
    tagBubble swirl;
    // The record is filled by hand, so the removal step can be called directly without a shot or a
    // match.
    swirl.nRow = 2;
    swirl.nCol = 4;
    swirl.vecFlag = {CELL_SWIRL};
    run.layer->callBackCreateParticleAndbody(run.layer, swirl);
    // These two checks pin down the state under test: no sprite, but codes still in the cell. If
    // the sprite were still there, the test would pass by the ordinary path and prove nothing.
    ASSERT_EQ(run.layer->spriteAt(2, 4), nullptr);
    ASSERT_EQ(run.codes(2, 4), (Codes{CELL_SWIRL}));
    // The two calls take 4 and 1 in opposite order; keep each as it is. A true result here has to
    // come from the cell's codes, as there is no swirl sprite to ask.
    run.layer->getAroundBubble(1, 4);
    EXPECT_TRUE(run.layer->magneticDetect(4, 1));
    EXPECT_TRUE(run.empty(1, 4));
    // No frame is stepped from here: the swirl's body, which the removal's first
    // step would have taken, still names the sprite that is gone.
}

TEST(GameSpecials, CobwebWobblesBesideALandingAndIsClearedWithItsColour) {
    {
        // Each half has its own scope, so the first run is destroyed before the second one is
        // built.
        GameRun run("special_cobweb.xml", 5);  // colour 3: no match beside the web
        run.waitForCrawl();
        ASSERT_TRUE(run.fireUntilLanding(Vec2(270, 600)));
        BubbleSprite* web = run.layer->spriteAt(2, 4);
        ASSERT_TRUE(web && web->m_pBuffSprite);
        // Three frames catch the web while it is shrunk, between 0.89 and 0.99. After 20 more it
        // must be back at exactly 1.
        run.host->step(3);
        EXPECT_LT(web->m_pBuffSprite->getScale(), 0.99f) << "the web shrinks";
        EXPECT_GT(web->m_pBuffSprite->getScale(), 0.89f);
        run.host->step(20);
        EXPECT_FLOAT_EQ(web->m_pBuffSprite->getScale(), 1.f);
        EXPECT_EQ(run.codes(2, 4), (Codes{2, CELL_COBWEB})) << "the board does not change";
        EXPECT_EQ(run.codes(1, 4), (Codes{3, CELL_SHELL}));
    }
    {
        GameRun run("special_cobweb.xml", 4);  // colour 2: the web's duck and (2,5) match
        run.waitForCrawl();
        // The web does not shield its bubble: unlike cracked ice, which thaws and stays, the
        // webbed bubble leaves with the group and counts in full, 3 x 100 at combo 1.
        ASSERT_TRUE(run.fire(270, 600));
        for (auto rc : {std::make_pair(1, 4), std::make_pair(2, 4), std::make_pair(2, 5)})
            EXPECT_TRUE(run.empty(rc.first, rc.second)) << rc.first << "," << rc.second;
        EXPECT_EQ(run.layer->getScoreNum(), 300);
    }
}

// No shot is fired and no crawl awaited: the ice must already be in place when the level has been
// set up.
TEST(GameSpecials, FrozenBallsCrackTheirPlainNeighboursAtLevelStart) {
    GameRun run("special_frozen.xml", 4);
    const struct { int row, col; Codes codes; } cells[] = {
        {2, 3, {2, 13}}, {2, 5, {3, 8}}, {2, 7, {3, 8}}, {3, 3, {4, 8}}, {3, 4, {4, 8}},
        {3, 5, {4, 8}},  {3, 6, {4, 8}}, {2, 2, {3, 9}}, {3, 2, {4, 9}}, {2, 8, {3, 9}},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(run.codes(c.row, c.col), c.codes) << c.row << "," << c.col;
        BubbleSprite* sprite = run.layer->spriteAt(c.row, c.col);
        ASSERT_TRUE(sprite != nullptr);
        // The cover is held twice, as the last code of the cell and as the sprite's buff type. For
        // {3, 8} both must say 8, or the picture and the matching rules would drift apart.
        EXPECT_EQ(sprite->m_iBuffType, c.codes.back()) << "the sprite shows the ice " << c.row << "," << c.col;
    }
}

TEST(GameSpecials, ShotBesideAFrozenBallFreezesAndThawsWhenMatched) {
    {
        GameRun run("special_frozen.xml", 4);  // colour 2 at (1,4): beside (2,4), no group
        run.waitForCrawl();
        ASSERT_TRUE(run.fire(270, 600));
        EXPECT_EQ(run.codes(1, 4), (Codes{2, CELL_CRACKED_ICE}));
        ASSERT_TRUE(run.layer->spriteAt(1, 4) != nullptr);
        EXPECT_EQ(run.layer->spriteAt(1, 4)->m_iBuffType, CELL_CRACKED_ICE);
    }
    {
        // Colour 3 at (1,6) beside the ball (2,6): frozen first, then in a group of
        // three with the cracked (2,7) and the plain (2,8). The ice thaws and stays,
        // only (2,8) goes.
        GameRun run("special_frozen.xml", 5);
        run.waitForCrawl();
        audio()->clearCalls();
        Vec2 aim = run.aimAt(1, 6);
        ASSERT_TRUE(run.fire(aim.x, aim.y));
        // The shot's survival shows the order of steps. Were the match made before the freeze, the
        // shot would be a plain bubble and burst with (2,8), leaving this cell empty.
        EXPECT_EQ(run.codes(1, 6), (Codes{3, CELL_SHELL}));
        EXPECT_EQ(run.codes(2, 7), (Codes{3, CELL_SHELL}));
        EXPECT_TRUE(run.empty(2, 8));
        // The record was cleared before the shot, so this count spans the whole landing, the
        // freezing as well as the thawing.
        EXPECT_EQ(audio()->countOf("playEffect", "music/effect/Ice.ogg"), 2);
        ASSERT_TRUE(run.layer->spriteAt(1, 6) != nullptr);
        EXPECT_EQ(run.layer->spriteAt(1, 6)->m_iBuffType, CELL_SHELL);
    }
}

TEST(GameSpecials, BombClockArmsCountsEachSecondAndHoldsWhileFlagged) {
    GameRun run("special_bomb.xml", 4);  // colour 2 lands at (1,4) beside the bomb (2,4)
    run.waitForCrawl();
    EXPECT_EQ(run.layer->getChildByTag(31), nullptr) << "no clock before a landing beside the bomb";
    audio()->clearCalls();
    // Stops at the landing so that the clock can be seen at its full count and starting place,
    // before the first tick and before it moves.
    ASSERT_TRUE(run.fireUntilLanding(Vec2(270, 600)));
    ASSERT_TRUE(run.layer->isBombClockRunning());
    engine::Node* clock = run.layer->getChildByTag(31);
    engine::LabelAtlas* label = clockLabel(run.layer);
    ASSERT_TRUE(clock && label);
    EXPECT_EQ(clock->getZOrder(), 2);
    EXPECT_EQ(clock->getPosition(), Vec2(270, 480));
    EXPECT_EQ(label->getString(), "60");
    EXPECT_EQ(label->getPosition(), Vec2(40, 50));
    EXPECT_FLOAT_EQ(label->getScale(), 1.5f);
    BubbleSprite* bomb = run.layer->spriteAt(2, 4);
    ASSERT_TRUE(bomb != nullptr);
    EXPECT_TRUE(bomb->m_bActionPlaying) << "the bomb starts ticking";

    ASSERT_TRUE(waitForTick(run));
    EXPECT_EQ(run.layer->getBombDelayTime(), 59);
    EXPECT_EQ(label->getString(), "59");
    EXPECT_EQ(audio()->countOf("playEffect", "music/effect/Clockbomb.ogg"), 1);
    // These 90 frames last 1.5 seconds, so the count may drop meanwhile. That is why the loop
    // below reads the count afresh before each hold instead of assuming a number.
    run.host->step(90);  // the clock has shaken and flown to the corner
    EXPECT_EQ(clock->getPosition(), Vec2(480, 120));
    EXPECT_FLOAT_EQ(clock->getScale(), 0.4f);
    EXPECT_FLOAT_EQ(clock->getRotation(), 0.f);

    // Paused, time stop, chain lightning: each holds the count without losing seconds.
    const struct { bool paused, timeStands, chain; } holds[] = {{true, false, false}, {false, true, false},
                                                                {false, false, true}};
    for (const auto& h : holds) {
        int left = run.layer->getBombDelayTime();
        run.layer->setClockHolds(h.paused, h.timeStands, h.chain);
        // 180 frames are three seconds, enough for three ticks if the hold failed. After the
        // release a single tick must give left - 1, so the held seconds are not made up later.
        run.host->step(180);
        EXPECT_EQ(run.layer->getBombDelayTime(), left) << h.paused << h.timeStands << h.chain;
        // Release the hold before waiting, since waitForTick would otherwise run out its 65 frames
        // and fail.
        run.layer->setClockHolds(false, false, false);
        ASSERT_TRUE(waitForTick(run));
        EXPECT_EQ(run.layer->getBombDelayTime(), left - 1);
    }

    // A second landing beside the bomb neither restarts nor extends the clock.
    int left = run.layer->getBombDelayTime();
    Vec2 aim = run.aimAt(1, 3);
    ASSERT_TRUE(run.fire(aim.x, aim.y));
    ASSERT_EQ(run.codes(1, 3), (Codes{2, CELL_SHELL})) << "the second shot sits beside the bomb";
    // One tick may fall while the shot flies, so left and left - 1 are both fine. A restarted
    // clock would jump back towards 60 and break the upper bound.
    EXPECT_LE(run.layer->getBombDelayTime(), left);
    EXPECT_GE(run.layer->getBombDelayTime(), left - 1);
    int clocks = 0;
    for (engine::Node* child : run.layer->getChildren()) clocks += child->getTag() == 31;
    EXPECT_EQ(clocks, 1);
}

TEST(GameSpecials, BombExplodesAtZeroAndShutsTheLauncher) {
    GameRun run("special_bomb.xml", 4);
    run.waitForCrawl();
    ASSERT_TRUE(run.fire(270, 600));
    ASSERT_TRUE(run.layer->isBombClockRunning());
    engine::LabelAtlas* label = clockLabel(run.layer);
    ASSERT_TRUE(label != nullptr);
    audio()->clearCalls();
    // The scheduled tick keeps its own rhythm (checked above); here the test
    // drives the ticks so that the board does not crawl for a minute.
    while (run.layer->getBombDelayTime() > 10) run.layer->refreshBombDelayTime(1.f);
    EXPECT_EQ(label->getString(), "10");
    EXPECT_EQ(label->getPosition(), Vec2(40, 50));
    run.layer->refreshBombDelayTime(1.f);
    EXPECT_EQ(label->getString(), "9");
    EXPECT_EQ(label->getPosition(), Vec2(60, 50)) << "one digit sits in the middle";
    while (run.layer->getBombDelayTime() > 1) run.layer->refreshBombDelayTime(1.f);
    // Still open at a count of 1, so it is the tick to 0 that shuts the launcher.
    EXPECT_TRUE(run.layer->canShoot());
    run.layer->refreshBombDelayTime(1.f);
    EXPECT_EQ(label->getString(), "0");
    EXPECT_FALSE(run.layer->canShoot()) << "the launcher stops";
    EXPECT_EQ(audio()->countOf("playEffect", "music/effect/bomb.ogg"), 1);
    // Taken after the last tick, so any later tick sound would make the final count differ.
    int ticks = audio()->countOf("playEffect", "music/effect/Clockbomb.ogg");
    engine::SpriteFrame* blastFrame = engine::SpriteFrameCache::getInstance()->spriteFrameByName("bomb_effect_0001.png");
    bool blast = false;
    // Search before stepping any frame: the blast is recognised by its first picture and z-order
    // 3, and the animation would soon move on to another picture.
    for (engine::Node* child : run.layer->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(child))
            blast = blast || (s->getZOrder() == 3 && s->isFrameDisplayed(blastFrame));
    EXPECT_TRUE(blast) << "the blast shows at the screen's centre";
    EXPECT_FALSE(run.layer->isBombExploded()) << "the loss comes when the blast has played";
    // 8 x 0.08 + 0.4 is 1.04 seconds, about 63 frames, so 66 just covers the blast. The clock is
    // gone by then, and label must not be used after this step.
    run.host->step(66);  // 8 frames at 0.08 s and 0.4 s
    EXPECT_TRUE(run.layer->isBombExploded());
    EXPECT_EQ(run.layer->getChildByTag(31), nullptr) << "the clock goes with the blast";
    // Over two seconds, long enough for a tick that was still scheduled to be heard.
    run.host->step(130);
    EXPECT_EQ(audio()->countOf("playEffect", "music/effect/Clockbomb.ogg"), ticks) << "no tick after 0";
    EXPECT_EQ(run.layer->getBombDelayTime(), 0);
    EXPECT_FALSE(run.fire(270, 600, 60)) << "nothing fires after the explosion";
}

TEST(GameSpecials, BombAndPoisonFallWithTheirClusterAndTheClockResets) {
    GameRun run("special_bomb_drop.xml", 5);  // colour 2 at (1,3): beside the bomb, matches (2,3)-(2,5)
    run.waitForCrawl();
    ASSERT_EQ(run.layer->getReadySprite()->getSpriteFlag(), 2);
    // Capture has to begin before the shot, because the line looked for at the end is logged in
    // the course of what follows.
    engine::LogCapture log;
    Vec2 aim = run.aimAt(1, 3);
    ASSERT_TRUE(run.fire(aim.x, aim.y));
    // One landing does both: it arms the clock, and its match cuts the bomb loose. The clock
    // therefore still runs here and stops only when a later tick looks for a bomb.
    EXPECT_TRUE(run.layer->isBombClockRunning()) << "armed by the landing beside it";
    for (auto rc : {std::make_pair(2, 3), std::make_pair(2, 5), std::make_pair(1, 4), std::make_pair(0, 5)})
        EXPECT_TRUE(run.empty(rc.first, rc.second)) << rc.first << "," << rc.second;
    EXPECT_TRUE(run.layer->existDynamicBody()) << "the bomb and the poison ball fall";
    for (int i = 0; i < 65 && run.layer->isBombClockRunning(); ++i) run.host->step(1);
    EXPECT_FALSE(run.layer->isBombClockRunning()) << "the next tick finds no bomb";
    // The count returns to its full 60 rather than staying where it stopped.
    EXPECT_EQ(run.layer->getBombDelayTime(), 60);
    EXPECT_EQ(run.layer->getChildByTag(31), nullptr);
    bool logged = false;
    // The wording of this log line is part of the test, so changing the message means changing it
    // here too.
    for (const std::string& line : log.lines()) logged = logged || line.find("bomb 0- size 1") != std::string::npos;
    EXPECT_TRUE(logged);
}
