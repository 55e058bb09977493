// Landings bump the bubbles around them, and a bubble next to several neighbours is
// bumped several times in one frame; after a dozen real shots every animal and shell on
// the board must be back on its bubble's centre, not crept off it shot after shot.
#include <gtest/gtest.h>
#include "BubbleSprite.h"
#include "game_harness.h"
#include "engine/Sprite.h"

using gametest::GameRun;

TEST(GameBumpRest, AnimalsStayCentredInTheirShellsAfterManyLandings) {
    GameRun run("game_typical.xml", -1);  // the launcher's colours drawn at random
    run.waitForCrawl();
    int landed = 0;
    for (int i = 0; i < 12; ++i) {
        const float x = 70.f + (float)(i * 5 % 12) * 36.f;  // fanned across the board
        if (run.fire(x, 640.f)) ++landed;
        if (run.layer->isFailure() || run.layer->isVictory()) break;
    }
    ASSERT_GE(landed, 6);
    run.host->step(30);  // the last bumps (0.14 s) come home
    int checked = 0;
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col) {
            BubbleSprite* b = run.layer->spriteAt(row, col);
            if (!b) continue;
            for (engine::Sprite* layer : {b->m_pElfSprite, b->m_pBuffSprite}) {
                if (!layer) continue;
                ++checked;
                EXPECT_NEAR(layer->getPositionX(), 0.f, 0.01f) << "row " << row << " col " << col;
                EXPECT_NEAR(layer->getPositionY(), 0.f, 0.01f) << "row " << row << " col " << col;
            }
        }
    EXPECT_GT(checked, 50);
}
