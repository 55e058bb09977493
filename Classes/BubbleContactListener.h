// Collects the contacts the physics world reports, oldest first, for the
// landing detection to read once per frame.
#pragma once
#include <list>
#include <box2d/box2d.h>

struct BubbleContact {
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
    bool operator==(const BubbleContact& other) const {
        return fixtureA == other.fixtureA && fixtureB == other.fixtureB;
    }
};

class BubbleContactListener : public b2ContactListener {
public:
    ~BubbleContactListener() override;
    void BeginContact(b2Contact* contact) override;
    // The world also reports the end of a contact when it destroys a body, so a
    // record never outlives the fixtures it names.
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    std::list<BubbleContact> m_lstContact;
};
