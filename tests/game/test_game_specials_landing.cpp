// The landing faults through real shots: a shot that meets the board where no
// free cell is left drops away and the launcher re-arms (a full row 0, quick
// shots on a shipped level), and bumps that overlap leave every animal and its
// shell on their rest point.
#include <vector>
#include "game_harness.h"
#include "test_game_props_support.h"
#include "engine/Sprite.h"

using gametest::GameRun;
using engine::Vec2;

namespace {
// The codes of rows 0..top, row by row.
std::vector<std::vector<int>> rowsOf(GameRun& run, int top) {
    std::vector<std::vector<int>> out;
    for (int r = 0; r <= top; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) out.push_back(run.codes(r, c));
    return out;
}

// Every board sprite's animal and overlay sit on the bubble's centre.
void expectAllAtRest(GameRun& run, const char* when) {
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) {
            BubbleSprite* s = run.layer->spriteAt(r, c);
            if (!s) continue;
            if (s->m_pElfSprite) {
                EXPECT_EQ(s->m_pElfSprite->getPosition(), Vec2(0, 0)) << when << " " << r << "," << c;
            }
            if (s->m_pBuffSprite) {
                EXPECT_EQ(s->m_pBuffSprite->getPosition(), Vec2(0, 0)) << when << " " << r << "," << c;
            }
        }
}
}  // namespace

TEST(GameLanding, ShotMeetingAFullRowZeroFromBelowDropsAwayAndTheLauncherReArms) {
    GameRun run("special_full_row0.xml", 1);
    run.waitForPlay();
    std::vector<std::vector<int>> before = rowsOf(run, 3);
    int shots = run.layer->getCanShootNum();
    for (float x : {270.f, 130.f, 400.f}) {
        ASSERT_TRUE(run.fire(x, 600)) << "the launcher went dead after a shot at x " << x;
        EXPECT_EQ(run.layer->getShootSprite(), nullptr);
        EXPECT_TRUE(run.layer->getReadySprite() != nullptr);
        EXPECT_FALSE(run.layer->existDynamicBody()) << "the lost shot leaves no body behind";
        EXPECT_EQ(run.layer->getComboCount(), 0);
    }
    EXPECT_EQ(rowsOf(run, 3), before) << "the board is untouched";
    EXPECT_EQ(run.layer->getCanShootNum(), shots - 3);
    EXPECT_EQ(run.layer->getScoreNum(), 0);
    // The dropped shots fall out of sight and are gone from the scene.
    run.host->step(40);
    int loose = 0;
    for (engine::Node* child : run.layer->getChildren()) {
        auto* bubble = dynamic_cast<BubbleSprite*>(child);
        if (!bubble || bubble == run.layer->getReadySprite() || bubble == run.layer->getNextSprite()) continue;
        bool onBoard = false;
        for (int r = 0; r < BOARD_ROWS && !onBoard; ++r)
            for (int c = 0; c < BOARD_COLS && !onBoard; ++c) onBoard = run.layer->spriteAt(r, c) == bubble;
        loose += !onBoard;
    }
    EXPECT_EQ(loose, 0);
}

// A bought bomb that meets the same full row is not lost: it goes off against
// the bubble it meets and clears the cells around it.
TEST(GameLanding, BombShotMeetingAFullRowGoesOffInsteadOfDroppingAway) {
    GameRun run("special_full_row0.xml", 1);
    run.waitForPlay();
    proptest::registerBarMenus(run);
    proptest::tapProp(run, proptest::kBombX);
    ASSERT_EQ(run.layer->getReadySprite()->m_iPropType, static_cast<int>(PROP_BOMB));
    ASSERT_TRUE(proptest::fireUpUntilLanded(run));
    EXPECT_EQ(g_iProp_Bomb, 0);
    int cleared = 0;
    for (int c = 0; c < BOARD_COLS; ++c) cleared += run.empty(0, c);
    EXPECT_GT(cleared, 0) << "the bomb went off in row 0";
    EXPECT_EQ(proptest::audio()->countOf("playEffect", "music/effect/PowerBomb.ogg"), 1);
}

TEST(GameLanding, QuickShotsOnAShippedForestLevelNeverLeaveTheLauncherDead) {
    // Shots fired the moment the launcher allows, all over the board: these runs
    // bring the board down onto the launcher, where every new shot meets a bubble
    // at once and finds no free cell. Each shot must end, or the level by its rules.
    for (int level : {1, 7}) {
        GameRun run("", 2, level);  // the shipped level, decoded as a player's game does
        run.waitForPlay();
        const float xs[] = {270.f, 110.f, 430.f, 200.f, 340.f, 60.f, 480.f, 150.f, 390.f};
        int shot = 0;
        for (; shot < 60 && run.layer->getReadySprite(); ++shot) {
            if (run.layer->isVictory() || run.layer->isFailure()) break;
            float x = xs[(shot * 3) % 9];
            float y = 300.f + static_cast<float>(shot * 37 % 500);
            run.host->touchDown(x, y);
            run.host->step(1);
            run.host->touchUp(x, y);
            bool flew = false, ready = false;
            for (int i = 0; i < 600 && !ready; ++i) {
                run.host->step(1);
                flew = flew || run.layer->getShootSprite();
                ready = flew && !run.layer->getShootSprite() && run.layer->canShoot();
                ready = ready || run.layer->isVictory() || run.layer->isFailure();
            }
            ASSERT_TRUE(ready) << "Forest " << level << ": dead launcher after shot " << shot << " with "
                               << run.layer->getCanShootNum() << " shots left";
        }
        bool decided = run.layer->isVictory() || run.layer->isFailure();
        EXPECT_TRUE(shot > 30 || decided) << "Forest " << level << " played on";
    }
}

TEST(GameLanding, OverlappingBumpsReturnEveryLayerToItsRestPoint) {
    GameRun run("game_match.xml", 1);
    run.waitForCrawl();
    BubbleSprite* bubble = run.layer->spriteAt(3, 4);
    ASSERT_TRUE(bubble && bubble->m_pElfSprite && bubble->m_pBuffSprite);
    // Each bump restarted two frames (0.033 s) into the last, in ever other directions.
    const float angles[] = {0.f, 37.f, 90.f, -120.f, 200.f, 15.f, -45.f};
    for (int round = 0; round < 3; ++round)
        for (float a : angles) {
            if (round == 1) bubble->playCollisionerAction(a);
            else bubble->playCollisionAction(a);
            run.host->step(2);
            EXPECT_LE(bubble->m_pElfSprite->getPosition().length(), 40.1f) << "never beyond one bump";
        }
    run.host->step(20);
    EXPECT_EQ(bubble->m_pElfSprite->getPosition(), Vec2(0, 0));
    EXPECT_EQ(bubble->m_pBuffSprite->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(bubble->m_bActionPlaying);
    // Real landings bump rings of neighbours that overlap each other.
    for (int shot = 0; shot < 6; ++shot) {
        Vec2 aim = run.aimAt(1, shot % 2 ? 2 : 6);
        run.fire(aim.x + (shot - 3) * 9.f, aim.y);
        run.host->step(20);
        expectAllAtRest(run, "after a shot");
    }
}
