// The board's bodies tied into one island move, touch the shot and report contacts
// exactly as untied bodies do, through landings, removals (the hub's too), the
// rush, and a stopped board that falls asleep.
#include <gtest/gtest.h>
#include <box2d/box2d.h>
#include <utility>
#include <vector>
#include "BoardIsland.h"
#include "BubbleContactListener.h"
#include "GameContactFilter.h"

namespace {
// Metres per pixel: positions below are written in pixels and scaled by this, so x = 270 becomes
// 8.4375. Radii and speeds are given in metres already.
const float kPx = 1.f / 32.f;

// One world with the game's walls, a board of kinematic bubbles and shots fired
// into it; `tied` puts the board through BoardIsland.
struct BoardWorld {
    b2World world{b2Vec2(0.f, -50.f)};
    BubbleContactListener listener;
    GameContactFilter filter;
    BoardIsland island;
    bool tied;
    // Ids go out in creation order, shots included, and are kept in the body's user data. Two
    // worlds given the same calls therefore use the same id for the same bubble. The walls get
    // none and keep 0.
    int nextId = 1;
    b2Body* shot = nullptr;

    // The rows hold 9, 8, 9, 8, 9 and 8 bubbles, 51 in all: row 0 has ids 1 to 9, row 1 has 10 to
    // 17, and the first shot gets 52.
    explicit BoardWorld(bool tie) : tied(tie) {
        world.SetContactListener(&listener);
        world.SetContactFilter(&filter);
        b2BodyDef def;
        b2Body* walls = world.CreateBody(&def);
        b2EdgeShape edge;
        b2FixtureDef fd;
        fd.shape = &edge;
        edge.SetTwoSided(b2Vec2(10 * kPx, 3840 * kPx), b2Vec2(10 * kPx, 0));
        walls->CreateFixture(&fd);
        edge.SetTwoSided(b2Vec2(530 * kPx, 0), b2Vec2(530 * kPx, 3840 * kPx));
        walls->CreateFixture(&fd);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 9 - r % 2; ++c) addBubble(r, c);
    }
    // Members are destroyed in reverse order, so the listener goes before the world, which must
    // drop its pointer first.
    ~BoardWorld() { world.SetContactListener(nullptr); }

    b2Body* addBody(b2BodyType type, float xPx, float yPx, float radius, float restitution, int group) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(xPx * kPx, yPx * kPx);
        b2Body* b = world.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = radius;
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = 0.2f;
        fd.restitution = restitution;
        fd.density = type == b2_kinematicBody ? 0.1f : 1.f;
        fd.filter.groupIndex = static_cast<int16>(group);
        b->CreateFixture(&fd);
        b->GetUserData().pointer = static_cast<uintptr_t>(nextId++);
        return b;
    }
    // Columns are 60 px apart, rows 52 px, and odd rows shift right by 30 px: cell (6, 4) lies at
    // (270, 388). The place does not follow a board that has already moved.
    void addBubble(int r, int c) {
        b2Body* b = addBody(b2_kinematicBody, 30.f + 60.f * c + (r % 2) * 30.f, 700.f - 52.f * r, 0.859375f, 0.f,
                            GROUP_BOARD_BUBBLE);
        if (tied) island.tie(&world, b);
    }
    // Replaces the shot before. Without gravity it flies straight until it hits something.
    void fire(float vx, float vy) {
        if (shot) world.DestroyBody(shot);
        shot = addBody(b2_dynamicBody, 270.f, 180.f, 0.546875f, 0.65f, GROUP_SHOT);
        shot->SetGravityScale(0.f);
        shot->SetLinearVelocity(b2Vec2(vx, vy));
    }
    b2Body* bubble(int id) {
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            if (b->GetUserData().pointer == static_cast<uintptr_t>(id)) return b;
        return nullptr;
    }
    // An id already gone is ignored, so callers may sweep a whole range. A tied bubble has to
    // leave through the island, which passes the hub on when the hub itself goes.
    void remove(int id) {
        b2Body* b = bubble(id);
        if (!b) return;
        if (tied) island.destroy(&world, b);
        else world.DestroyBody(b);
    }
    void setBoardSpeed(float v) {
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
            if (b->GetType() != b2_kinematicBody) continue;
            // Speed 0 wakes nothing, so a stopped board can fall asleep although this runs before
            // every step.
            if (v * v > 0.f) b->SetAwake(true);
            b->SetLinearVelocity(b2Vec2(0.f, v));
        }
    }
    // The contacts begun in this step, as body ids in the order reported.
    std::vector<std::pair<uintptr_t, uintptr_t>> takeContacts() {
        // The listener's list holds raw fixture pointers, so it must be emptied after each step,
        // before a later removal or shot destroys a body it names.
        std::vector<std::pair<uintptr_t, uintptr_t>> out;
        for (const BubbleContact& c : listener.m_lstContact)
            out.emplace_back(c.fixtureA->GetBody()->GetUserData().pointer, c.fixtureB->GetBody()->GetUserData().pointer);
        listener.m_lstContact.clear();
        return out;
    }
};

// A joint adds one edge to each of its two bodies: the hub counts them all, any other tied bubble
// counts 1.
int jointsOn(b2Body* body) {
    int n = 0;
    for (b2JointEdge* e = body->GetJointList(); e; e = e->next) ++n;
    return n;
}
}  // namespace

// Both worlds get the same calls in the same order, and results are compared for exact equality,
// without a tolerance: even a rounding difference caused by the joints fails.
TEST(BoardIsland, TiedBoardMovesAndTouchesTheShotExactlyAsUntied) {
    BoardWorld plain(false), tied(true);
    const float aims[][2] = {{-20.f, 52.f}, {25.f, 50.f}, {-50.f, 26.f}, {3.f, 56.f}, {48.f, 29.f}};
    int touches = 0;
    for (int step = 0; step < 330; ++step) {
        // At 60 steps a second the crawl covers 0.625 m (20 px) and the rush about 8.3 m (267 px).
        // The 130 stopped steps last longer than the half second Box2D needs to put resting bodies
        // to sleep.
        float speed = step < 150 ? -0.25f : step < 200 ? -10.f : 0.f;  // crawl, rush, stopped
        for (BoardWorld* w : {&plain, &tied}) {
            // Steps 0, 40, up to 320 give nine shots; the five aims repeat from step 200, when the
            // board has just stopped.
            if (step % 40 == 0) w->fire(aims[(step / 40) % 5][0], aims[(step / 40) % 5][1]);
            if (step == 60) {
                w->remove(1);   // the hub of the tied board
                w->remove(20);
            }
            if (step == 70 || step == 250) w->addBubble(6, 4);  // a landing, also on the stopped board
            // Done in the tied world only, since changing the hub must not show in any motion or
            // contact.
            if (step == 100 && w->tied) w->island.moveHubTo(&w->world, w->bubble(30));
            w->setBoardSpeed(speed);
            w->world.Step(1.f / 60.f, 8, 1);
        }
        auto a = plain.takeContacts(), b = tied.takeContacts();
        ASSERT_EQ(a, b) << "contacts begun in step " << step;
        touches += static_cast<int>(a.size());
        for (b2Body* p = plain.world.GetBodyList(); p; p = p->GetNext()) {
            // Bodies are paired by id rather than by their place in the world's list.
            b2Body* q = tied.bubble(static_cast<int>(p->GetUserData().pointer));
            if (p->GetType() == b2_staticBody) continue;
            ASSERT_TRUE(q) << "body " << p->GetUserData().pointer;
            ASSERT_EQ(p->GetPosition().x, q->GetPosition().x) << "step " << step;
            ASSERT_EQ(p->GetPosition().y, q->GetPosition().y) << "step " << step;
            ASSERT_EQ(p->GetLinearVelocity().x, q->GetLinearVelocity().x) << "step " << step;
            ASSERT_EQ(p->GetLinearVelocity().y, q->GetLinearVelocity().y) << "step " << step;
            ASSERT_EQ(p->GetAngle(), q->GetAngle()) << "step " << step;
        }
    }
    EXPECT_GT(touches, 5) << "the shots must actually meet the board for this to test anything";
}

TEST(BoardIsland, EveryBoardBodyHangsOnTheHubAfterTheHubGoes) {
    BoardWorld w(true);
    b2Body* hub = w.island.hub();
    ASSERT_TRUE(hub);
    int bodies = 0;
    for (b2Body* b = w.world.GetBodyList(); b; b = b->GetNext()) bodies += b->GetType() == b2_kinematicBody;
    // The joints form a star, one from the hub to each other bubble: 51 bodies, 50 joints.
    EXPECT_EQ(w.world.GetJointCount(), bodies - 1);
    EXPECT_EQ(jointsOn(hub), bodies - 1);

    w.remove(5);  // not the hub: only its own joint goes
    EXPECT_EQ(w.island.hub(), hub);
    EXPECT_EQ(w.world.GetJointCount(), bodies - 2);

    w.remove(static_cast<int>(hub->GetUserData().pointer));
    b2Body* next = w.island.hub();
    ASSERT_TRUE(next);
    EXPECT_NE(next, hub);
    // 49 bodies are left, so 48 joints, all on the new hub.
    EXPECT_EQ(w.world.GetJointCount(), bodies - 3);
    EXPECT_EQ(jointsOn(next), bodies - 3);
    EXPECT_EQ(next->GetUserData().pointer, 2u) << "the oldest body left takes over";

    b2Body* anchor = w.bubble(40);
    w.island.moveHubTo(&w.world, anchor);
    EXPECT_EQ(w.island.hub(), anchor);
    EXPECT_EQ(w.world.GetJointCount(), bodies - 3);
    EXPECT_EQ(jointsOn(anchor), bodies - 3);
    // The old hub is now an ordinary bubble, with just its joint to the new one.
    EXPECT_EQ(jointsOn(next), 1);

    // Down to the last body: a hub alone, no joints; gone, and the next body starts anew.
    for (int id = 1; id < w.nextId; ++id) w.remove(id);
    // The sweep skips ids 1 and 5, gone earlier, and removes hub 40 while 41 to 51 still hang on
    // it, so the hub is handed on again before the board is empty.
    EXPECT_EQ(w.island.hub(), nullptr);
    EXPECT_EQ(w.world.GetJointCount(), 0);
    w.addBubble(0, 0);
    EXPECT_TRUE(w.island.hub());
    EXPECT_EQ(w.world.GetJointCount(), 0);
}
