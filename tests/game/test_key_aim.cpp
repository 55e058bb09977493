// Keyboard play in the gameplay scene, as the desktop and web hosts drive it: a held key
// sweeps the aim at a steady rate with the guide showing, stops at the limits a finger has,
// fires where it points, swaps the launcher's bubbles, and does nothing off the play field.
#include <cmath>
#include "GameScene.h"
#include "ShotRules.h"
#include "common/KeyAim.h"
#include "engine/SpriteBatchNode.h"
#include "game_harness.h"

using gametest::GameRun;

namespace {

void frames(GameRun& run, KeyAim& keys, int n) {
    for (int i = 0; i < n; ++i) {
        keys.update(1.f / 60.f);
        run.host->step(1);
    }
}

}  // namespace

TEST(KeyAim, AHeldKeySweepsTheAimWithTheGuideAndStopsWhereAFingerWould) {
    GameRun run("game_typical.xml");
    run.waitForPlay();
    KeyAim keys(isGameInPlay);
    keys.keyDown(KeyAim::RIGHT);
    frames(run, keys, 30);  // half a second
    EXPECT_TRUE(run.layer->getAimLine()->isVisible()) << "the guide follows the keys";
    EXPECT_NEAR(keys.angle(), M_PI / 2 - KeyAim::kSweepRate * 0.5, 0.02);
    EXPECT_NEAR(run.layer->getAimAngle(), keys.angle(), 0.01) << "the launcher turns with the keys";
    frames(run, keys, 300);  // held far past the limit
    EXPECT_FLOAT_EQ(keys.angle(), KeyAim::minAngle());
    keys.keyUp(KeyAim::RIGHT);
    keys.keyDown(KeyAim::LEFT);
    frames(run, keys, 400);
    keys.keyUp(KeyAim::LEFT);
    EXPECT_FLOAT_EQ(keys.angle(), KeyAim::maxAngle());
    // Every aim is at an on-screen point above the line, as a touch's must be.
    for (float a : {KeyAim::minAngle(), 0.8f, 1.5707963f, 2.4f, KeyAim::maxAngle()}) {
        float x, y;
        KeyAim::aimPoint(a, x, y);
        EXPECT_GE(y, kAimMinY) << a;
        EXPECT_GE(x, 0.f) << a;
        EXPECT_LE(x, 540.f) << a;
        float back = 0;
        ASSERT_TRUE(calcAimAngle(x, y, back));
        EXPECT_NEAR(back, a, 0.01) << a;
    }
}

TEST(KeyAim, FireShootsWhereTheKeysPointAndSwapTradesTheTwoBubbles) {
    GameRun run("game_typical.xml");
    run.waitForPlay();
    KeyAim keys(isGameInPlay);
    BubbleSprite* ready = run.layer->getReadySprite();
    BubbleSprite* next = run.layer->getNextSprite();
    ASSERT_TRUE(ready && next);
    keys.keyDown(KeyAim::SWAP);
    frames(run, keys, 20);
    EXPECT_EQ(run.layer->getReadySprite(), next);
    EXPECT_EQ(run.layer->getNextSprite(), ready);

    const int shots = run.layer->getCanShootNum();
    keys.keyDown(KeyAim::LEFT);
    frames(run, keys, 20);
    keys.keyUp(KeyAim::LEFT);
    const float aimed = keys.angle();
    keys.keyDown(KeyAim::FIRE);  // with the aim up: lets go, and the shot flies
    bool flew = false;
    for (int i = 0; i < 30 && !flew; ++i) {
        frames(run, keys, 1);
        flew = run.layer->getShootSprite() != nullptr;
    }
    EXPECT_TRUE(flew) << "fire did not shoot";
    EXPECT_EQ(run.layer->getCanShootNum(), shots - 1);
    EXPECT_NEAR(run.layer->getAimAngle(), aimed, 0.01);
    EXPECT_FALSE(keys.isAiming());
}

TEST(KeyAim, KeysDoNothingWhilePausedOrBeforePlayAndLetAHeldAimGoWithoutFiring) {
    GameRun run("game_typical.xml");
    KeyAim keys(isGameInPlay);
    keys.keyDown(KeyAim::FIRE);  // the ready sign is still up
    frames(run, keys, 2);
    EXPECT_FALSE(keys.isAiming());
    run.waitForPlay();
    const int shots = run.layer->getCanShootNum();
    keys.keyDown(KeyAim::RIGHT);
    frames(run, keys, 10);
    ASSERT_TRUE(keys.isAiming());
    run.host->pressBack();  // the pause dialog
    frames(run, keys, 30);
    EXPECT_TRUE(run.layer->isPaused());
    EXPECT_FALSE(keys.isAiming()) << "a held aim outlives the pause";
    keys.keyDown(KeyAim::FIRE);
    frames(run, keys, 30);
    EXPECT_EQ(run.layer->getCanShootNum(), shots) << "a key fired through the pause dialog";
    EXPECT_EQ(run.layer->getShootSprite(), nullptr);
}
