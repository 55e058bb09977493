// Aim maths of the launcher: the aim angle, the rotation it shows, the shot's
// velocity and the predicted path with its wall bounces.
#include <gtest/gtest.h>
#include <cmath>
#include "ShotRules.h"

TEST(ShotRules, AimAngleAndRotation) {
    float angle = 7.f;
    EXPECT_FALSE(calcAimAngle(0.f, 0.f, angle));
    EXPECT_FALSE(calcAimAngle(270.f, 180.f, angle)) << "zero distance: no aim";
    EXPECT_EQ(angle, 7.f);
    ASSERT_TRUE(calcAimAngle(270.f, 600.f, angle));
    EXPECT_FLOAT_EQ(angle, 1.5707964f);
    ASSERT_TRUE(calcAimAngle(100.f, 100.f, angle));  // below the launch point: still 0..pi
    EXPECT_GT(angle, 1.5707964f);
    EXPECT_LE(angle, 3.1415927f);
    EXPECT_NEAR(aimRotationDegrees(1.5707964f), -0.0456f, 1e-3);
    EXPECT_NEAR(aimRotationDegrees(0.f), 90.f, 1e-6);
    BoardPoint right = shotVelocityForRotation(90.f), left = shotVelocityForRotation(-90.f);
    EXPECT_NEAR(right.x, 56.25f, 1e-3);
    EXPECT_NEAR(left.x, -56.25f, 1e-3);
    EXPECT_NEAR(std::hypot(right.x, right.y), 56.25f, 1e-4);
    EXPECT_NEAR(shotVelocityForRotation(0.f).y, 56.25f, 1e-6);
}

TEST(ShotRules, PredictedPathStepsAndMirrors) {
    auto never = [](float, float) { return false; };
    auto up = predictPath(BoardPoint{270, 180}, 0.f, [](float, float y) { return y > 300; });
    ASSERT_EQ(up.size(), 4u);
    EXPECT_FLOAT_EQ(up[0].y, 210.f);
    EXPECT_FLOAT_EQ(up[3].y, 300.f);
    EXPECT_FLOAT_EQ(up[3].x, 270.f);
    // A steep line to the left: 40-pixel steps, then from x 27.5 with the slope negated.
    auto left = predictPath(BoardPoint{270, 180}, -1.f, never, 20);
    ASSERT_EQ(left.size(), 20u);
    EXPECT_NEAR(std::hypot(left[0].x - 270.f, left[0].y - 180.f), 40.f, 1e-3);
    size_t turn = 0;
    while (turn + 1 < left.size() && left[turn + 1].x < left[turn].x) ++turn;
    ASSERT_LT(turn + 1, left.size());
    EXPECT_NEAR(left[turn + 1].x, 27.5f + 40.f / std::sqrt(2.f), 1e-3) << "first point after the bounce";
    // A line that meets nothing still ends.
    EXPECT_EQ(predictPath(BoardPoint{270, 180}, 3.f, never, 50).size(), 50u);
}
