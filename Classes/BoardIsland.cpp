// The board's bodies tied into one physics island (see BoardIsland.h).
#include "BoardIsland.h"
#include <box2d/box2d.h>

void BoardIsland::tie(b2World* world, b2Body* body) {
    if (!world || !body || body == m_pHub) return;
    if (!m_pHub) {
        m_pHub = body;
        return;
    }
    b2MouseJointDef def;
    def.bodyA = m_pHub;
    def.bodyB = body;
    def.target = body->GetPosition();
    def.maxForce = 0.f;
    def.stiffness = 0.f;
    def.damping = 0.f;
    def.collideConnected = false;
    world->CreateJoint(&def);
}

void BoardIsland::destroy(b2World* world, b2Body* body) {
    if (!world || !body) return;
    bool wasHub = body == m_pHub;
    world->DestroyBody(body);  // its joints go with it
    if (!wasHub) return;
    // Cleared before moveHubTo, which would otherwise walk the joint list of the body just
    // destroyed.
    m_pHub = nullptr;
    b2Body* oldest = nullptr;  // the body list runs from the newest
    // Each match overwrites the last, so the final one kept is the oldest. With no kinematic body
    // left it stays nullptr and the board has no hub.
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_kinematicBody) oldest = b;
    moveHubTo(world, oldest);
}

// The old hub's joints go first, so no body ends up tied to two hubs. The loop may pass the new
// hub too, since tie() skips it.
void BoardIsland::moveHubTo(b2World* world, b2Body* hub) {
    if (!world || !hub || hub == m_pHub) return;
    if (m_pHub) {
        while (b2JointEdge* edge = m_pHub->GetJointList()) world->DestroyJoint(edge->joint);
    }
    m_pHub = hub;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_kinematicBody) tie(world, b);
}
