// Real shots through the headless host and Box2D on small fixture levels:
// where a shot settles (straight, after a wall bounce, by the wall capture),
// matching with score and combo, thawing, falling clusters and the descent.
#include <algorithm>
#include <box2d/box2d.h>
#include "game_harness.h"
#include "GameProgress.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"

using gametest::GameRun;
using engine::Vec2;

TEST(GameShot, StraightShotSettlesUnderTheBubbleItHits) {
    GameRun run("game_settle.xml", 1);  // launcher colour: candidate 1 = colour 2
    run.waitForCrawl();
    ASSERT_EQ(run.layer->getReadySprite()->getSpriteFlag(), 2);
    ASSERT_TRUE(run.fire(270, 600));
    EXPECT_EQ(run.codes(1, 4), (std::vector<int>{2, CELL_SHELL}));
    EXPECT_TRUE(run.layer->spriteAt(1, 4) != nullptr);
    // Only two of colour 2 touch: nothing bursts, nothing scores, no combo.
    EXPECT_EQ(run.codes(2, 5), (std::vector<int>{2, CELL_SHELL}));
    EXPECT_EQ(run.layer->getScoreNum(), 0);
    EXPECT_EQ(run.layer->getComboCount(), 0);
    EXPECT_EQ(run.layer->getMinRow(), 1);
}

TEST(GameShot, ThreeOfAColourBurstAndScore) {
    struct Case { bool doubleScore; int score; };
    for (const Case& c : {Case{false, 300}, Case{true, 600}}) {
        GameRun run("game_match.xml", 1, 1, [&] { g_bUseDoubleScore = c.doubleScore; });
        run.waitForCrawl();
        ASSERT_EQ(run.layer->getReadySprite()->getSpriteFlag(), 2);
        ASSERT_TRUE(run.fire(270, 600));
        // The shot and the pair are gone from the board and from the sprite grid.
        for (auto rc : {std::make_pair(1, 4), std::make_pair(2, 4), std::make_pair(2, 5)}) {
            EXPECT_TRUE(run.empty(rc.first, rc.second)) << rc.first << "," << rc.second;
            EXPECT_EQ(run.layer->spriteAt(rc.first, rc.second), nullptr);
        }
        EXPECT_EQ(run.codes(2, 3), (std::vector<int>{3, CELL_SHELL}));
        EXPECT_EQ(run.layer->getComboCount(), 1);
        EXPECT_EQ(run.layer->getScoreNum(), c.score) << "double score " << c.doubleScore;
    }
}

TEST(GameShot, ComboGrowsWithConsecutiveMatchesAndResetsOnAMiss) {
    GameRun run("game_combo.xml", 4);  // candidate 0 of 2,3,4,5: every shot is colour 2
    run.waitForCrawl();
    ASSERT_TRUE(run.fire(270, 600));  // into the pair (2,4),(2,5): combo 1, 3 x 100
    EXPECT_EQ(run.layer->getComboCount(), 1);
    EXPECT_EQ(run.layer->getScoreNum(), 300);
    EXPECT_EQ(run.layer->getChildByTag(11), nullptr) << "no badge below a combo of 2";
    Vec2 aim = run.aimAt(1, 0);
    ASSERT_TRUE(run.fire(aim.x, aim.y));  // into the pair (2,0),(2,1): combo 2, 3 x 200
    EXPECT_TRUE(run.empty(2, 0));
    EXPECT_TRUE(run.empty(2, 1));
    EXPECT_EQ(run.layer->getComboCount(), 2);
    EXPECT_EQ(run.layer->getScoreNum(), 900);
    EXPECT_TRUE(run.layer->getChildByTag(11) != nullptr) << "the combo badge shows";
    ASSERT_TRUE(run.fire(270, 600));  // no colour-2 neighbours left: the combo ends
    EXPECT_EQ(run.layer->getComboCount(), 0);
    EXPECT_EQ(run.layer->getScoreNum(), 900);
}

TEST(GameShot, CrackedIceThawsInsteadOfBursting) {
    GameRun run("game_ice.xml", 1);
    run.waitForCrawl();
    ASSERT_EQ(run.layer->getReadySprite()->getSpriteFlag(), 2);
    ASSERT_TRUE(run.fire(270, 600));
    EXPECT_EQ(run.codes(2, 4), (std::vector<int>{2, CELL_SHELL})) << "the ice bubble thaws and stays";
    EXPECT_TRUE(run.layer->spriteAt(2, 4) != nullptr);
    EXPECT_TRUE(run.empty(1, 4));
    EXPECT_TRUE(run.empty(2, 5));
    EXPECT_EQ(run.layer->getScoreNum(), 200);
}

TEST(GameShot, CutOffClusterFallsInBoardOrderAndScoresOffScreen) {
    GameRun run("game_cluster.xml", 2);  // candidates 1,4,2: the shot is colour 2
    run.waitForCrawl();
    ASSERT_EQ(run.layer->getReadySprite()->getSpriteFlag(), 2);
    engine::LogCapture log;
    Vec2 aim = run.aimAt(5, 5);
    ASSERT_TRUE(run.fire(aim.x, aim.y));
    EXPECT_TRUE(run.empty(5, 5));
    EXPECT_TRUE(run.empty(5, 6));
    EXPECT_TRUE(run.empty(5, 7));
    // The fall list comes out lowest row first.
    std::vector<std::string> falls;
    for (const std::string& line : log.lines())
        if (line.find("row:") != std::string::npos) falls.push_back(line.substr(line.find("row:")));
    ASSERT_EQ(falls.size(), 3u);
    EXPECT_EQ(falls[0].substr(0, 14), "row:3, col:7, ");
    EXPECT_EQ(falls[1].substr(0, 14), "row:4, col:7, ");
    EXPECT_EQ(falls[2].substr(0, 14), "row:4, col:8, ");
    EXPECT_TRUE(run.empty(3, 7));
    EXPECT_TRUE(run.empty(4, 8));
    // Matched bubbles score at once; the fallers only once they leave the screen.
    EXPECT_EQ(run.layer->getScoreNum(), 300);
    EXPECT_TRUE(run.layer->existDynamicBody());
    for (int i = 0; i < 300 && run.layer->existDynamicBody(); ++i) run.host->step(1);
    EXPECT_FALSE(run.layer->existDynamicBody());
    EXPECT_EQ(run.layer->getScoreNum(), 600);
}

TEST(GameShot, WallCaptureSettlesBesideTheEdgeBubble) {
    GameRun run("game_wall.xml", 2);  // candidates 3,1,4,5: the shot is colour 4
    run.waitForCrawl();
    // Aim at the left wall 30 px under the edge bubble (5, 0): close enough for
    // the capture (65) but clear of the bubble itself (45).
    Vec2 edge = run.aimAt(5, 0);
    float wallX = 10.f + 17.5f;
    ASSERT_TRUE(run.fire(wallX, edge.y - 30.f));
    EXPECT_EQ(run.codes(4, 0), (std::vector<int>{4, CELL_SHELL}));
    EXPECT_EQ(run.codes(5, 0), (std::vector<int>{3, CELL_SHELL}));
}

TEST(GameShot, BouncedShotComesBackAcrossTheBoard) {
    GameRun run("game_settle.xml", 1);
    run.waitForCrawl();
    // Low to the right: the shot meets the right wall below the board, is
    // mirrored and climbs back to the left into the row under the board.
    Vec2 row2 = run.layer->calcCircleCenter(2, 0);
    float wallY = 180.f + (row2.y - 180.f) * 0.6f;
    ASSERT_TRUE(run.fire(512.5f, wallY));
    int landed = -1;
    for (int c = 0; c < 8; ++c)
        if (!run.empty(1, c)) landed = c;
    // Mirrored at x 512.5, the line that left (270, 180) reaches row 1 left of centre.
    float slope = (wallY - 180.f) / (512.5f - 270.f);
    Vec2 row1 = run.layer->calcCircleCenter(1, 0);
    float xAtRow1 = 512.5f - (row1.y - 27.5f - wallY) / slope;
    ASSERT_GE(landed, 0) << "the shot settles in row 1";
    EXPECT_NEAR(70.f + 56.5f * landed, xAtRow1, 28.25f) << "mirrored path reaches x " << xAtRow1;
}

TEST(GameShot, DescentRushesAHighBoardIntoViewThenCrawls) {
    GameRun run("game_wall.xml", 2);  // lowest row 5 starts at y 875
    run.waitForPlay();
    run.host->step(2);
    EXPECT_FLOAT_EQ(run.layer->getMoveSpeed(), -10.f);
    float before = run.layer->getScrollOffset();
    run.host->step(10);
    // 320 px/s for 10 frames.
    EXPECT_NEAR(run.layer->getScrollOffset() - before, -10.f * 32.f * 10.f / 60.f, 1.f);
    run.waitForCrawl();
    float y = run.layer->calcCircleCenter(5, 0).y;
    EXPECT_LT(y, 660.f);
    EXPECT_GT(y, 600.f);
}

TEST(GameShot, ThroughPropAimsOnlyBetween30And150DegreesAndPassesTheBoard) {
    GameRun run("game_settle.xml", 1);
    run.waitForCrawl();
    BubbleSprite* ready = run.layer->getReadySprite();
    ready->setPropType(PROP_THROUGH);
    auto at = [](float degrees, float d) {
        float a = degrees * 3.1415926f / 180.f;
        return Vec2(270.f + std::cos(a) * d, 180.f + std::sin(a) * d);
    };
    // 20 degrees: no turn, no dots, no shot.
    Vec2 low = at(20, 200);
    run.host->touchDown(low.x, low.y);
    run.host->step(3);
    EXPECT_EQ(run.layer->getAimLine()->getChildrenCount(), 0u);
    EXPECT_FALSE(run.layer->getAimLine()->isVisible());
    run.host->touchUp(low.x, low.y);
    run.host->step(40);
    EXPECT_EQ(run.layer->getShootSprite(), nullptr);
    EXPECT_EQ(run.layer->getReadySprite(), ready);
    // 40 degrees: it fires, flies through the board and bounces off the walls only.
    Vec2 steep = at(40, 200);
    run.host->touchDown(steep.x, steep.y);
    run.host->step(2);
    EXPECT_GT(run.layer->getAimLine()->getChildrenCount(), 0u);
    run.host->touchUp(steep.x, steep.y);
    float rotation = 0.f;
    for (int i = 0; i < 30 && !run.layer->getShootSprite(); ++i) run.host->step(1);
    ASSERT_EQ(run.layer->getShootSprite(), ready);
    rotation = ready->getRotation();
    EXPECT_GT(rotation, 0.f) << "aimed to the right";
    // The sweep ends the shot (and frees its sprite) once it has passed the top of the board.
    bool mirrored = false;
    float highest = 0.f;
    for (int i = 0; i < 60 && run.layer->getShootSprite() == ready; ++i) {
        mirrored = mirrored || ready->getRotation() == -rotation;
        highest = std::max(highest, ready->getPositionY());
        run.host->step(1);
    }
    EXPECT_TRUE(mirrored) << "the right wall turned it";
    EXPECT_GT(highest, run.layer->calcCircleCenter(4, 0).y) << "it came out above the board";
    EXPECT_EQ(run.layer->getShootSprite(), nullptr);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 9; ++c) EXPECT_TRUE(run.empty(r, c)) << "it never settles";
}

TEST(GameShot, HighLineSitsFiveAboveTheTopRow) {
    GameRun run("game_settle.xml", 1);
    run.waitForCrawl();
    ASSERT_TRUE(run.layer->getHighLine() != nullptr);
    EXPECT_NEAR(run.layer->getHighLine()->getPositionY(), run.layer->calcCircleCenter(4, 0).y + 32.5f, 0.01f);
}

TEST(GameShot, QuickTapOnALowBoardSettlesWhereTheShotMeetsIt) {
    GameRun run("game_settle.xml", 1);
    run.waitForCrawl();
    for (int i = 0; i < 3000 && run.layer->calcCircleCenter(2, 0).y > 390.f; ++i) run.host->step(1);
    // A tap fires as soon as the get-ready animation ends, while the launcher's
    // get-ready move would still be running on the bubble: the board is met
    // within a few frames. The line from the launch point through (400, 300)
    // passes row 1's height near x 443: 22 px from (1, 7), 34 px from (1, 6).
    ASSERT_TRUE(run.fire(400, 300));
    EXPECT_EQ(run.codes(1, 7), (std::vector<int>{2, CELL_SHELL}));
    EXPECT_TRUE(run.empty(1, 6));
}

TEST(GameShot, FiringWhileAShotStillFliesTakesTheOldBodyAlong) {
    GameRun run("game_settle.xml", 1);
    run.waitForCrawl();
    auto dynamicBodies = [&] {
        int n = 0;
        for (b2Body* b = run.layer->getWorld()->GetBodyList(); b; b = b->GetNext()) n += b->GetType() == b2_dynamicBody;
        return n;
    };
    // A flat shot crosses the screen between the walls for a long while.
    run.host->touchDown(539, 231);
    run.host->step(1);
    run.host->touchUp(539, 231);
    for (int i = 0; i < 30 && !run.layer->getShootSprite(); ++i) run.host->step(1);
    BubbleSprite* first = run.layer->getShootSprite();
    ASSERT_TRUE(first != nullptr);
    // A rule that re-arms the launcher early lets the next bubble go too.
    run.layer->cleanTheSameBubble(nullptr, nullptr);
    run.host->touchDown(270, 600);
    run.host->step(1);
    run.host->touchUp(270, 600);
    for (int i = 0; i < 30 && run.layer->getShootSprite() == first; ++i) run.host->step(1);
    ASSERT_TRUE(run.layer->getShootSprite() != nullptr);
    ASSERT_NE(run.layer->getShootSprite(), first);
    EXPECT_EQ(dynamicBodies(), 1) << "the old shot's body left with its sprite";
    run.host->step(30);
}

TEST(GameShot, FreePropsGoOnlyToTheNextBubbleByTheirTable) {
    GameRun run("game_settle.xml", 0);  // every draw 0: the set-up's next bubble wins a bomb
    ASSERT_TRUE(run.layer->getReadySprite() != nullptr);
    ASSERT_TRUE(run.layer->getNextSprite() != nullptr);
    EXPECT_EQ(run.layer->getReadySprite()->m_iPropType, PROP_NONE);
    EXPECT_EQ(run.layer->getNextSprite()->m_iPropType, PROP_BOMB);
    run.waitForPlay();
    // Each refill draws the next colour, the 1-in-30 chance, then the kind.
    static std::vector<int> draws;
    static size_t at = 0;
    engine::setRandOverride([] { return at < draws.size() ? draws[at++] : 1; });
    const PROP_TYPE table[4] = {PROP_BOMB, PROP_CROSS, PROP_CHAIN, PROP_THROUGH};
    for (int r = 0; r < 4; ++r) {
        BubbleSprite* before = run.layer->getNextSprite();
        int kept = before->m_iPropType;
        draws = {0, 30, 4 + r};
        at = 0;
        run.layer->creatNextBubbleSprite();
        EXPECT_EQ(run.layer->getReadySprite(), before);
        EXPECT_EQ(run.layer->getReadySprite()->m_iPropType, kept) << "the moved bubble keeps what it had";
        EXPECT_EQ(run.layer->getNextSprite()->m_iPropType, table[r]) << "r " << 4 + r;
    }
    draws = {0, 31};
    at = 0;
    run.layer->creatNextBubbleSprite();
    EXPECT_EQ(run.layer->getNextSprite()->m_iPropType, PROP_NONE) << "29 times in 30 no prop";
}

TEST(GameShot, CancelledTouchFiresAboveTheLineAndSwapWaitsForTheLanding) {
    GameRun run("game_settle.xml", 1);
    run.waitForCrawl();
    run.host->touchDown(270, 600);
    run.host->step(20);  // the get-ready animation has ended
    run.host->touchCancel(270, 229.9f);
    run.host->step(5);
    EXPECT_EQ(run.layer->getShootSprite(), nullptr) << "cancelled below the line: no shot";
    run.host->touchDown(270, 600);
    run.host->step(20);
    run.host->touchCancel(270, 600);
    run.host->step(2);
    ASSERT_TRUE(run.layer->getShootSprite() != nullptr) << "cancelled above the line: it fires";
    ASSERT_FALSE(run.layer->canShoot());
    BubbleSprite* ready = run.layer->getReadySprite();
    BubbleSprite* next = run.layer->getNextSprite();
    run.host->touchDown(320, 120);
    run.host->touchUp(320, 120);
    run.host->step(1);
    EXPECT_EQ(run.layer->getReadySprite(), ready) << "no swap while the shot is on its way";
    EXPECT_EQ(run.layer->getNextSprite(), next);
}

TEST(GameShot, TouchLiftedBelowTheLineDuringGetReadyLeavesTheNextAimFree) {
    GameRun run("game_settle.xml", 1);
    run.waitForCrawl();
    // Aim, then give it up below the line while the get-ready animation (0.2 s) runs.
    run.host->touchDown(400, 700);
    run.host->step(3);
    run.host->touchUp(400, 100);
    run.host->step(30);
    EXPECT_EQ(run.layer->getShootSprite(), nullptr);
    // The next touch aims up and to the right, and the shot flies that way.
    run.host->touchDown(450, 700);
    run.host->step(20);
    run.host->touchUp(450, 700);
    for (int i = 0; i < 10 && !run.layer->getShootSprite(); ++i) run.host->step(1);
    ASSERT_NE(run.layer->getShootSprite(), nullptr);
    run.host->step(4);
    ASSERT_NE(run.layer->getShootSprite(), nullptr);
    EXPECT_GT(run.layer->getShootSprite()->getPositionX(), 300.f);
}
