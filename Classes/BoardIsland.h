// Keeps the board's kinematic bodies in one physics island, so that a world step
// solves the whole board once instead of once per bubble.
#pragma once

class b2Body;
class b2World;

// Box2D never joins two kinematic bodies through a contact, so each board bubble
// would be an island of its own, and every island solve reads the clock several
// times for the library's profile. Each board body is tied to one hub body (the
// scene makes it the first ceiling anchor) by a mouse joint with no force: the
// joint only links the bodies in the constraint graph. Its impulses are always
// zero (a kinematic body has no mass to push), so every body moves and touches
// the shot exactly as it would on its own; only a stopped board now falls asleep
// as one, which moves nothing. The shot's contacts keep their solving order
// because the shot body is always newer than every board body (a landing
// destroys it before the landed cell's body is made): the island search starts
// from the shot, as it did. Of the joints that transmit nothing, the mouse joint
// has the cheapest solve: it reads a single body.
class BoardIsland {
public:
    // Ties a newly created board body to the hub (the first body becomes the hub).
    void tie(b2World* world, b2Body* body);
    // Destroys a board body; when it was the hub, the remaining kinematic bodies
    // are tied to the oldest of them.
    void destroy(b2World* world, b2Body* body);
    // Makes `hub` the hub and ties every other kinematic body to it. A hub that
    // stays (a ceiling anchor) spares the re-tying that losing one costs.
    void moveHubTo(b2World* world, b2Body* hub);
    // The world is going away with all its bodies and joints.
    void forget() { m_pHub = nullptr; }
    b2Body* hub() const { return m_pHub; }

private:
    b2Body* m_pHub = nullptr;
};
