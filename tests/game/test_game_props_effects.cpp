// The bomb, cross and chain shots fired for real: the cells each clears on a
// small board, when the launcher comes back, the shake, the chain's bolts and
// its stopped board, and a chain fired during a time stop (the board must move
// again once both are over).
#include <cmath>
#include "test_game_props_support.h"
#include "engine/Sprite.h"

using gametest::GameRun;
using namespace proptest;

namespace {

// Tables fill this as {row, col}, so the order of the fields matters. Rows count upwards from the
// lowest: a shot landing in row 0 touches bubbles in row 1.
struct Cell {
    int row, col;
};

// The background shakes about its rest point and ends there.
engine::Node* background(GameRun& run) {
    // The background is recognised by its z-order of -1, so another child at that depth, added
    // earlier, would be returned instead.
    for (engine::Node* child : run.layer->getChildren())
        if (child->getZOrder() == -1) return child;
    return nullptr;
}

}  // namespace

// A shot straight up on prop_field settles (would settle) in (0,4), centre x 268.5.
TEST(GamePropEffects, BombAndCrossClearTheirAreasAndReArmAfterTheirDelay) {
    // The counter is held as a pointer so that the loop reads the global's value after the tap and
    // not a copy from when the table was built. The cleared list must be complete, because its
    // size also gives the expected body count and score; kept is a sample of cells just outside
    // the area.
    struct Case {
        const char* name;
        float stripX;
        int32_t* counter;
        std::vector<Cell> cleared, kept;
        float delay;
        const char* sound;
        bool shakes;
    } cases[] = {
        {"bomb", kBombX, &g_iProp_Bomb,
         // within 172.5 px of (0,4): row 0 cols 1-2 and 6-7, row 1 cols 1-6, row 2 cols 2-6, row 3 cols 2-5
         {{0, 1}, {0, 2}, {0, 6}, {0, 7}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 2}, {2, 3},
          {2, 4}, {2, 5}, {2, 6}, {3, 2}, {3, 3}, {3, 4}, {3, 5}},
         {{0, 0}, {0, 8}, {1, 0}, {1, 7}, {2, 1}, {2, 7}, {3, 1}, {3, 6}, {4, 4}},
         0.15f, "music/effect/PowerBomb.ogg", true},
        {"cross", kCrossX, &g_iProp_Cross,
         // the whole landing row, and the band through x 268.5 below y 860
         {{0, 0}, {0, 1}, {0, 2}, {0, 6}, {0, 7}, {0, 8}, {1, 3}, {1, 4}, {2, 4}, {3, 3}, {3, 4}, {4, 4}},
         {{6, 4}, {7, 3}, {7, 4}, {1, 2}, {1, 5}, {2, 3}, {2, 5}, {4, 3}, {4, 5}},
         0.3f, "music/effect/Cross.ogg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run("prop_field.xml");
        run.waitForCrawl();
        registerBarMenus(run);
        tapProp(run, c.stripX);
        ASSERT_EQ(run.layer->getReadySprite()->m_iPropType, static_cast<int>(c.stripX == kBombX ? PROP_BOMB : PROP_CROSS));
        // Taken before firing, so the difference afterwards is the number of board bubbles
        // removed. The shot does not disturb it, as its body is dynamic.
        int bodies = kinematicBodies(run);
        engine::Vec2 rest = background(run)->getPosition();

        ASSERT_TRUE(fireUpUntilLanded(run));
        EXPECT_EQ(*c.counter, 0);
        EXPECT_TRUE(run.empty(0, 4)) << "a prop shot never stays on the board";
        // A hit clears in two stages: the cells are empty as soon as the shot lands, while the
        // sprites stay until their call-back. Code that looks at sprites alone would still see
        // these bubbles.
        for (const Cell& x : c.cleared) {
            EXPECT_TRUE(run.empty(x.row, x.col)) << x.row << "," << x.col;
            EXPECT_NE(run.layer->spriteAt(x.row, x.col), nullptr) << "sprites leave with the call-back";
        }
        EXPECT_FALSE(run.layer->canShoot());
        EXPECT_EQ(audio()->countOf("playEffect", c.sound), 1);
        run.host->step(3);
        if (c.shakes) {
            EXPECT_NE(background(run)->getPosition().x, rest.x) << "the background shakes";
        }

        // Starts at 3 because three frames were already stepped for the shake check. The bomb's
        // 0.15 s is then 9 frames and the cross's 0.3 s is 18, each within two.
        int frames = 3;
        while (!run.layer->canShoot() && frames < 60) {
            run.host->step(1);
            ++frames;
        }
        EXPECT_NEAR(frames / 60.f, c.delay, 2.f / 60.f) << "the launcher is back after the effect's delay";
        run.host->step(30);
        for (const Cell& x : c.cleared) EXPECT_EQ(run.layer->spriteAt(x.row, x.col), nullptr) << x.row << "," << x.col;
        for (const Cell& x : c.kept) EXPECT_FALSE(run.empty(x.row, x.col)) << x.row << "," << x.col;
        // This catches bubbles wrongly cleared outside the kept sample. The bomb must remove
        // exactly 19 bodies and score 19 x 600 = 11400, the cross 12 bodies and 7200.
        EXPECT_EQ(kinematicBodies(run), bodies - static_cast<int>(c.cleared.size()));
        EXPECT_EQ(run.layer->getScoreNum(), 600 * static_cast<int>(c.cleared.size())) << "prop bubbles score 600";
        EXPECT_EQ(run.layer->getComboCount(), 1);
        // Compared exactly, since a shake that ended slightly off would let the background drift
        // further with every bomb.
        EXPECT_EQ(background(run)->getPosition().x, rest.x);
        EXPECT_EQ(background(run)->getPosition().y, rest.y);
    }
}

TEST(GamePropEffects, ChainStrikesBothNeighbourColoursAndHoldsTheBoardOneSecond) {
    GameRun run("prop_field.xml");
    run.waitForCrawl();
    registerBarMenus(run);
    tapProp(run, kChainX);
    // Read before the shot because the chain sets the speed to 0 on landing; the same value must
    // return when the lightning ends.
    float base = run.layer->getMoveSpeed();
    ASSERT_TRUE(fireUpUntilLanded(run));

    // The neighbours of (0,4) are (1,3), colour 1, and (1,4), colour 2.
    const Cell struck[] = {{1, 3}, {2, 0}, {4, 7}, {1, 4}, {3, 6}, {0, 8}};
    for (const Cell& x : struck) EXPECT_TRUE(run.empty(x.row, x.col)) << x.row << "," << x.col;
    EXPECT_FALSE(run.empty(6, 2)) << "colour 1 above the top of the screen stays";
    // Both cells lie within the bomb's area and touch struck bubbles, yet they stay: the chain
    // selects by colour, not by distance.
    EXPECT_FALSE(run.empty(1, 2));
    EXPECT_FALSE(run.empty(2, 4));
    EXPECT_TRUE(run.layer->isChainRunning());
    EXPECT_FLOAT_EQ(run.layer->getMoveSpeed(), 0.f);
    engine::Node* bolts = run.layer->getChildByTag(27);
    ASSERT_NE(bolts, nullptr);
    // Six struck bubbles with two nodes each make 12, so a missing or doubled bolt shows here.
    EXPECT_EQ(bolts->getChildren().size(), 12u) << "a bolt and a spark per struck bubble";
    // Guards the angle calculation: a NaN or infinite rotation would not fail any of the other
    // checks.
    for (engine::Node* n : bolts->getChildren()) EXPECT_TRUE(std::isfinite(n->getRotation()));
    EXPECT_EQ(audio()->countOf("playEffect", "music/effect/SuperThunder.ogg"), 1);

    float offset = run.layer->getScrollOffset();
    // 55 frames are about 0.92 s, just short of the chain's second; the 8 further on make 63, just
    // past it. Together they bracket the end of the hold.
    run.host->step(55);
    EXPECT_FLOAT_EQ(run.layer->getScrollOffset(), offset) << "the board stands while the lightning runs";
    EXPECT_FALSE(run.layer->canShoot());
    run.host->step(8);
    // The formula's first part gives 0.36 s here, so the one-second minimum decides.
    EXPECT_TRUE(run.layer->canShoot()) << "max(0.3 + 0.02 x 3, 1.0) = 1 s";
    EXPECT_FALSE(run.layer->isChainRunning());
    EXPECT_EQ(run.layer->getChildByTag(27), nullptr);
    EXPECT_FLOAT_EQ(run.layer->getMoveSpeed(), base);
    run.host->step(3);
    for (const Cell& x : struck) EXPECT_EQ(run.layer->spriteAt(x.row, x.col), nullptr);
    EXPECT_EQ(run.layer->getScoreNum(), 6 * 600);
    run.host->step(30);
    EXPECT_LT(run.layer->getScrollOffset(), offset) << "and it moves again";
}

// The chain used to save the stopped board's 0 as the speed to come back to.
TEST(GamePropEffects, ChainDuringATimeStopLeavesTheBoardMovingAfterBoth) {
    GameRun run("prop_field.xml");
    run.waitForCrawl();
    registerBarMenus(run);
    // Has to be read before the time stop, which brings the speed down to 0.
    float base = run.layer->getMoveSpeed();
    slideBar(run);
    tapProp(run, kTimeStandsX);
    ASSERT_TRUE(run.layer->isTimeStands());
    // The second slide brings the strip back, as the chain's button is out of reach while the
    // level props are showing.
    slideBar(run);
    tapProp(run, kChainX);
    ASSERT_TRUE(fireUpUntilLanded(run));
    ASSERT_TRUE(run.layer->isChainRunning());
    // 65 frames outlast the chain's 60 but not the time stop's 4.8 s, or 288 frames. Even with the
    // slide (17), the tap (2) and the longest shot (121), about 205 have passed here, so the time
    // stop must still be holding.
    run.host->step(65);
    EXPECT_FALSE(run.layer->isChainRunning());
    EXPECT_FLOAT_EQ(run.layer->getMoveSpeed(), 0.f) << "the time stop still holds the board";
    // The cap of 300 frames exceeds the whole time stop, so one that never ends fails the next
    // assertion instead of looping forever.
    for (int i = 0; i < 300 && run.layer->isTimeStands(); ++i) run.host->step(1);
    ASSERT_FALSE(run.layer->isTimeStands());
    EXPECT_FLOAT_EQ(run.layer->getMoveSpeed(), base);
    float offset = run.layer->getScrollOffset();
    run.host->step(30);
    // The offset falls as the board descends. Asking for more than 5 units in half a second rules
    // out a board that barely creeps.
    EXPECT_LT(run.layer->getScrollOffset(), offset - 5.f) << "the board is not frozen for good";
}
