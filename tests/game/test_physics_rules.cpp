// Aim maths, the contact filter's table and the contact records against a real
// Box2D world.
#include <gtest/gtest.h>
#include <cmath>
#include <box2d/box2d.h>
#include "BubbleContactListener.h"
#include "GameContactFilter.h"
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

TEST(ContactFilter, GroupTable) {
    struct Case { int a, b; bool collide; };
    const Case cases[] = {
        {GROUP_SHOT, GROUP_BOARD_BUBBLE, true},        {GROUP_BOARD_BUBBLE, GROUP_SHOT, true},
        {GROUP_SHOT, GROUP_WALL, true},                {GROUP_WALL, GROUP_SHOT, true},
        {GROUP_SHOT, GROUP_FALLING, false},            {GROUP_FALLING, GROUP_SHOT, false},
        {GROUP_THROUGH_SHOT, GROUP_BOARD_SPECIAL, false}, {GROUP_BOARD_BUBBLE, GROUP_THROUGH_SHOT, false},
        {GROUP_THROUGH_SHOT, GROUP_WALL, true},        {GROUP_WALL, GROUP_THROUGH_SHOT, true},
        {GROUP_FALLING, GROUP_WALL, true},             {GROUP_FALLING, GROUP_FALLING, false},
        {GROUP_FALLING, GROUP_BOARD_SPECIAL, false},   {GROUP_BOARD_SPECIAL, GROUP_FALLING, false},
        {GROUP_THROUGH_SHOT, GROUP_SHOT, true},        {GROUP_SHOT, GROUP_SHOT, true},
    };
    for (const Case& c : cases) EXPECT_EQ(groupsCollide(c.a, c.b), c.collide) << c.a << " vs " << c.b;
}

TEST(ContactListener, RecordsFollowTheWorldAndNeverOutliveABody) {
    b2World world(b2Vec2(0, 0));
    BubbleContactListener listener;
    GameContactFilter filter;
    world.SetContactListener(&listener);
    world.SetContactFilter(&filter);
    auto body = [&](b2BodyType type, float x, int group) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(x, 0);
        b2Body* b = world.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = 0.8f;
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1;
        fd.filter.groupIndex = static_cast<int16>(group);
        b->CreateFixture(&fd);
        return b;
    };
    body(b2_kinematicBody, 0.f, GROUP_BOARD_BUBBLE);
    b2Body* shot = body(b2_dynamicBody, 1.f, GROUP_SHOT);
    b2Body* faller = body(b2_dynamicBody, -1.f, GROUP_FALLING);  // filtered out
    world.Step(1.f / 60, 8, 1);
    ASSERT_EQ(listener.m_lstContact.size(), 1u);
    EXPECT_TRUE(listener.m_lstContact.front().fixtureA->GetBody() == shot ||
                listener.m_lstContact.front().fixtureB->GetBody() == shot);
    world.DestroyBody(shot);
    EXPECT_TRUE(listener.m_lstContact.empty()) << "destroying a body ends its contacts";
    listener.BeginContact(nullptr);
    listener.EndContact(nullptr);
    EXPECT_TRUE(listener.m_lstContact.empty());
    (void)faller;
}
