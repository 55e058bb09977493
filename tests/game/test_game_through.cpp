// Through shots fired for real in the headless host: the sweep clears what its
// box passes, drops what loses its hold, takes one combo step per shot, ends at
// the high line or the top of the screen and gives the launcher back.
#include <box2d/box2d.h>
#include "game_harness.h"
#include "engine/Sprite.h"

using gametest::GameRun;
using engine::Vec2;

namespace {

// What a through shot did, frame by frame, from the touch to its end.
struct Flight {
    bool ended = false;
    std::vector<float> shotY;       // the shot body's height at the end of each flying frame
    std::vector<int> combo;         // the combo counter at the end of each flying frame
    std::vector<int> lowGoneHighUp; // frames in which a lower cell was gone and a higher one still there
};

b2Body* throughBody(b2World* world);

// Loads the ready bubble with the through prop, fires straight up and steps
// until the shot is gone and the launcher is armed again.
Flight fireThroughStraightUp(GameRun& run, int lowRow = -1, int lowCol = -1, int highRow = -1, int highCol = -1) {
    Flight f;
    BubbleSprite* ready = run.layer->getReadySprite();
    if (!ready) return f;
    ready->setPropType(PROP_THROUGH);
    run.host->touchDown(270, 600);
    run.host->step(1);
    run.host->touchUp(270, 600);
    bool flew = false;
    for (int i = 0; i < 240; ++i) {
        run.host->step(1);
        BubbleSprite* shot = run.layer->getShootSprite();
        if (shot) {
            flew = true;
            if (b2Body* body = throughBody(run.layer->getWorld())) f.shotY.push_back(body->GetPosition().y * 32.f);
            f.combo.push_back(run.layer->getComboCount());
            if (lowRow >= 0 && run.empty(lowRow, lowCol) && !run.empty(highRow, highCol))
                f.lowGoneHighUp.push_back(i);
        } else if (flew && run.layer->canShoot()) {
            f.ended = true;
            run.host->step(2);  // the removal queued by the last sweep runs
            return f;
        }
    }
    return f;
}

int countBodies(b2World* world, b2BodyType type) {
    int n = 0;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == type) ++n;
    return n;
}

b2Body* throughBody(b2World* world) {
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* fx = b->GetFixtureList(); fx; fx = fx->GetNext())
            if (fx->GetFilterData().groupIndex == 5) return b;
    return nullptr;
}

bool throughBodyLeft(b2World* world) { return throughBody(world) != nullptr; }

int occupiedCells(const GameRun& run) {
    int n = 0;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            if (!run.empty(r, c) && run.codes(r, c).front() != CELL_ANCHOR) ++n;
    return n;
}

// The flight ended in the first frame whose shot box lay wholly above `limit`:
// the last height the sweep saw puts the box's bottom above it, the one before did not.
void expectEndedJustAbove(const Flight& f, float limit) {
    ASSERT_GE(f.shotY.size(), 2u);
    float last = f.shotY.back(), before = f.shotY[f.shotY.size() - 2];
    EXPECT_GT(last - 27.5f, limit - 1.f);
    EXPECT_LE(before - 27.5f, limit + 1.f);
}

}  // namespace

TEST(GameThrough, SweepClearsItsPathDropsTheCutOffScoresOnceAndReArms) {
    GameRun run("game_through_sweep.xml", 1);
    run.waitForCrawl();
    int kinematicBefore = countBodies(run.layer->getWorld(), b2_kinematicBody);
    int cellsBefore = occupiedCells(run);

    Flight f = fireThroughStraightUp(run, 2, 4, 4, 4);
    ASSERT_TRUE(f.ended) << "the shot ends by itself";

    // Cleared: the cells under the box; dropped: the pair that hung from them.
    for (auto rc : {std::make_pair(2, 4), std::make_pair(4, 4), std::make_pair(5, 3), std::make_pair(4, 2),
                    std::make_pair(4, 3)}) {
        EXPECT_TRUE(run.empty(rc.first, rc.second)) << rc.first << "," << rc.second;
        EXPECT_EQ(run.layer->spriteAt(rc.first, rc.second), nullptr) << rc.first << "," << rc.second;
    }
    // Beside the path nothing moves: the row it came up through and the left column stay.
    for (auto rc : {std::make_pair(2, 3), std::make_pair(2, 0), std::make_pair(5, 0)})
        EXPECT_FALSE(run.empty(rc.first, rc.second)) << rc.first << "," << rc.second;
    EXPECT_EQ(occupiedCells(run), cellsBefore - 5);
    // Every removed cell took its board body along; the shot's body is gone too.
    EXPECT_EQ(countBodies(run.layer->getWorld(), b2_kinematicBody), kinematicBefore - 5);
    EXPECT_FALSE(throughBodyLeft(run.layer->getWorld()));

    // The two clusters were met in different frames, yet the shot took a single
    // combo step and reported both clusters' bubbles together.
    EXPECT_FALSE(f.lowGoneHighUp.empty()) << "(2,4) went frames before (4,4)";
    ASSERT_FALSE(f.combo.empty());
    for (int c : f.combo) EXPECT_EQ(c, 1);
    EXPECT_EQ(run.layer->getComboCount(), 1) << "a shot that cleared something keeps its step";
    EXPECT_EQ(run.layer->getLastThroughCount(), 5);

    // A prop shot's bubbles are worth 600: the cleared three at once, the two
    // falling ones when they leave the screen.
    EXPECT_EQ(run.layer->getScoreNum(), 1800);
    for (int i = 0; i < 300 && run.layer->existDynamicBody(); ++i) run.host->step(1);
    EXPECT_FALSE(run.layer->existDynamicBody());
    EXPECT_EQ(run.layer->getScoreNum(), 3000);

    // The board's top row is inside the screen: the high line ended the sweep.
    ASSERT_TRUE(run.layer->getHighLine() != nullptr);
    ASSERT_LT(run.layer->getHighLine()->getPositionY(), 860.f);
    expectEndedJustAbove(f, run.layer->getHighLine()->getPositionY());

    // The launcher is armed again: an ordinary shot flies and settles.
    ASSERT_TRUE(run.layer->canShoot());
    int cellsNow = occupiedCells(run);
    ASSERT_TRUE(run.fire(270, 600));
    EXPECT_EQ(occupiedCells(run), cellsNow + 1);
}

TEST(GameThrough, ShotThroughEmptySpaceTakesItsComboStepBackAndEndsAtTheTop) {
    GameRun run("game_through_gap.xml", 1);
    run.waitForCrawl();
    int cellsBefore = occupiedCells(run);
    ASSERT_TRUE(run.layer->getHighLine() != nullptr);
    ASSERT_GT(run.layer->getHighLine()->getPositionY(), 860.f) << "the board reaches above the screen";

    Flight f = fireThroughStraightUp(run);
    ASSERT_TRUE(f.ended);
    ASSERT_FALSE(f.combo.empty());
    for (int c : f.combo) EXPECT_EQ(c, 1) << "the step is taken on the first frame";
    EXPECT_EQ(run.layer->getComboCount(), 0) << "and given back at the end";
    EXPECT_EQ(run.layer->getLastThroughCount(), 0);
    EXPECT_EQ(run.layer->getChildByTag(11), nullptr) << "no combo badge";
    EXPECT_EQ(run.layer->getScoreNum(), 0);
    EXPECT_EQ(occupiedCells(run), cellsBefore);
    EXPECT_FALSE(throughBodyLeft(run.layer->getWorld()));
    EXPECT_FALSE(run.layer->existDynamicBody());
    expectEndedJustAbove(f, 860.f);

    // A second through shot starts from fresh counters.
    ASSERT_TRUE(run.layer->canShoot());
    Flight again = fireThroughStraightUp(run);
    ASSERT_TRUE(again.ended);
    ASSERT_FALSE(again.combo.empty());
    EXPECT_EQ(again.combo.front(), 1);
    EXPECT_EQ(run.layer->getComboCount(), 0);
}

// The through shot's count and combo step belong to its level: a level started
// while the old scene's shot still flies (a replay fades between the two) starts
// clean, and the old shot's end does not touch the new level's counters.
TEST(GameThrough, ALevelStartedMidShotStartsWithCleanCounters) {
    GameRun run("game_through_sweep.xml", 1);
    run.waitForCrawl();
    BubbleSprite* ready = run.layer->getReadySprite();
    ASSERT_TRUE(ready != nullptr);
    ready->setPropType(PROP_THROUGH);
    run.host->touchDown(270, 600);
    run.host->step(1);
    run.host->touchUp(270, 600);
    for (int i = 0; i < 120 && run.layer->getThroughCount() == 0; ++i) run.host->step(1);
    ASSERT_GT(run.layer->getThroughCount(), 0) << "the sweep has cleared something and still flies";
    ASSERT_TRUE(run.layer->getShootSprite() != nullptr);

    engine::Scene* next = gametest::TestLayer::scene(e_GamePattern_Story);
    next->retain();
    gametest::TestLayer* fresh = gametest::TestLayer::findIn(next);
    ASSERT_TRUE(fresh != nullptr);
    EXPECT_EQ(fresh->getThroughCount(), 0);
    EXPECT_EQ(fresh->getCleanDelay(), 0.f);
    EXPECT_EQ(fresh->getComboCount(), 0);

    // The old shot flies on and ends; its count stays its own.
    for (int i = 0; i < 240 && run.layer->getShootSprite(); ++i) run.host->step(1);
    EXPECT_EQ(run.layer->getShootSprite(), nullptr);
    EXPECT_EQ(run.layer->getLastThroughCount(), 5);
    EXPECT_EQ(fresh->getThroughCount(), 0);
    EXPECT_EQ(fresh->getLastThroughCount(), 0);
    next->release();
}
