// Screenshots of the special bubbles in real play, drawn into an offscreen GL
// context and written to specials_screens/ for a look by eye: the time bomb's
// clock where it appears and where it counts down, and a frozen ball's
// cracked neighbours. Skipped on machines without an offscreen GLES2 context.
#include "game_harness.h"

using gametest::GameRun;

namespace {
const char* const kDir = "specials_screens";
}  // namespace

TEST(GameSpecialScreens, BombClockAtTheCentreAndCountingInItsCorner) {
    GameRun run("special_bomb.xml", 4, 1, nullptr, true);  // colour 2 lands beside the bomb
    if (!run.hasGL()) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
    run.waitForCrawl();
    ASSERT_TRUE(run.fire(270, 600));
    ASSERT_TRUE(run.layer->isBombClockRunning());
    run.screenshot(kDir, "bomb_clock_armed.png");
    run.host->step(200);  // the clock has flown to its corner and counted three seconds
    EXPECT_LE(run.layer->getBombDelayTime(), 57);
    run.screenshot(kDir, "bomb_clock_counting.png");
}

TEST(GameSpecialScreens, FrozenBallsWithTheirCrackedNeighbours) {
    GameRun run("special_frozen.xml", 1, 1, nullptr, true);
    if (!run.hasGL()) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
    run.waitForCrawl();
    run.screenshot(kDir, "frozen_cracked.png");
}
