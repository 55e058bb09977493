// The contact filter's table and the contact records against a real Box2D world.
#include <gtest/gtest.h>
#include <box2d/box2d.h>
#include "BubbleContactListener.h"
#include "GameContactFilter.h"

TEST(ContactFilter, GroupTable) {
    struct Case { int a, b; bool collide; };
    // Several pairs appear both ways round because the answer must not depend on which fixture
    // comes first.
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
        // Box2D stores groupIndex as an int16, hence the cast from the group number.
        fd.filter.groupIndex = static_cast<int16>(group);
        b->CreateFixture(&fd);
        return b;
    };
    // Radii of 0.8 make circles touch when their centres are less than 1.6 apart. The board bubble
    // at 0 overlaps both the shot at 1 and the faller at -1, while those two are 2 apart and miss
    // each other. Only the filter therefore keeps the count at one.
    body(b2_kinematicBody, 0.f, GROUP_BOARD_BUBBLE);
    b2Body* shot = body(b2_dynamicBody, 1.f, GROUP_SHOT);
    b2Body* faller = body(b2_dynamicBody, -1.f, GROUP_FALLING);  // filtered out
    world.Step(1.f / 60, 8, 1);
    ASSERT_EQ(listener.m_lstContact.size(), 1u);
    // Box2D decides which fixture of a contact is A, so the shot may be on either side.
    EXPECT_TRUE(listener.m_lstContact.front().fixtureA->GetBody() == shot ||
                listener.m_lstContact.front().fixtureB->GetBody() == shot);
    // DestroyBody ends the body's touching contacts at once through EndContact, so the list must
    // be empty without another Step.
    world.DestroyBody(shot);
    EXPECT_TRUE(listener.m_lstContact.empty()) << "destroying a body ends its contacts";
    // A null contact must neither crash the listener nor leave a record.
    listener.BeginContact(nullptr);
    listener.EndContact(nullptr);
    EXPECT_TRUE(listener.m_lstContact.empty());
    (void)faller;
}
