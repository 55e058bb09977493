// The player model's eyes and hand: clouds hide what lies under them, a bank
// shot past the guide goes wider, and the hand's error has the size it claims.
#include <gtest/gtest.h>
#include <cmath>
#include "PlayerModel.h"
#include "bot_board.h"

TEST(PlayerModel, CloudsHideTheBubblesUnderThemAndNothingElse) {
    TestBoard b;
    for (int c = 0; c < BOARD_COLS; ++c) b.put(0, c, {c % 6});
    b.finish();
    BoardPoint left = calcCellCenter(0, 1, 0.f), right = calcCellCenter(0, 7, 0.f);
    hideUnderClouds(b.grid, {CloudRect{left.x - 5.f, left.y - 5.f, 10.f, 10.f}}, 0.f);
    EXPECT_EQ(b.grid[0][1].vecFlag, std::vector<int>{kUnseenCode});
    EXPECT_EQ(b.grid[0][7].vecFlag, std::vector<int>{7 % 6}) << "beside the cloud all stays seen";
    EXPECT_EQ(b.grid[1][1].vecFlag.back(), CELL_ANCHOR) << "the ceiling is no bubble to hide";
    // Scrolled down by a row's height the same cloud covers nothing of row 0.
    TestBoard scrolled;
    for (int c = 0; c < BOARD_COLS; ++c) scrolled.put(0, c, {c % 6});
    scrolled.finish();
    hideUnderClouds(scrolled.grid, {CloudRect{right.x - 5.f, right.y - 5.f, 10.f, 10.f}}, -100.f);
    EXPECT_EQ(scrolled.grid[0][7].vecFlag, std::vector<int>{7 % 6});
}

TEST(PlayerModel, ABankShotPastTheGuideGoesWider) {
    AimSkill skill;
    Flight direct, bank;
    bank.bounces = 1;
    const float steep = 80.f * 3.14159265f / 180.f, flat = 30.f * 3.14159265f / 180.f;
    EXPECT_FLOAT_EQ(aimSpreadDegrees(direct, flat, skill), skill.directDegrees);
    // At 30 degrees the wall is 280 px away, past the five dots' 200 px...
    EXPECT_FLOAT_EQ(aimSpreadDegrees(bank, flat, skill), skill.bankDegrees);
    // ...but inside the sight line's 720 px, which shows the bounce.
    skill.guideLength = guideLengthFor(true);
    EXPECT_FLOAT_EQ(aimSpreadDegrees(bank, flat, skill), skill.directDegrees);
    skill.guideLength = guideLengthFor(false);
    EXPECT_FLOAT_EQ(aimSpreadDegrees(bank, steep, skill), skill.bankDegrees);
    // A wide target is nearly sure, a narrow one is not, and hasty shots keep
    // even the widest from being certain.
    EXPECT_GT(hitChance(6.f, 1.f, skill), 0.9);
    EXPECT_LT(hitChance(6.f, 1.f, skill), 1.0);
    EXPECT_LT(hitChance(1.f, 2.f, skill), hitChance(1.f, 1.f, skill));
    EXPECT_NEAR(hitChance(3.f, 1.5f, skill), 11.0 / 12 * 0.6827 + 1.0 / 12 * 0.1974, 0.01);
}

TEST(PlayerModel, TheHandsErrorHasItsStatedSpreadAndStaysInTheAimRange) {
    AimSkill skill;
    skill.hastyChance = 0.f;
    std::mt19937 rng(5);
    const float up = 3.14159265f / 2.f;
    double sum = 0, sq = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        double d = (humanAim(up, 2.f, skill, rng) - up) * 180.0 / 3.14159265;
        sum += d;
        sq += d * d;
    }
    double mean = sum / n, sd = std::sqrt(sq / n - mean * mean);
    EXPECT_NEAR(mean, 0.0, 0.05);
    EXPECT_NEAR(sd, 2.0, 0.05);
    // Near the flattest aim the error never takes the touch below the threshold.
    const float flattest = 11.f * 3.14159265f / 180.f;
    for (int i = 0; i < 1000; ++i) EXPECT_GE(humanAim(flattest, 5.f, skill, rng), flattest - 1e-6f);
    for (int i = 0; i < 200; ++i) {
        int t = thinkFrames(skill, rng);
        EXPECT_GE(t, skill.thinkMinFrames);
        EXPECT_LE(t, skill.thinkMaxFrames);
    }
}
