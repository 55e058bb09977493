// Contact records of the gameplay world.
#include "BubbleContactListener.h"
#include <algorithm>

// Keeps a list of fixture pairs in contact: a begin appends a pair, an end takes one out, and the
// solver callbacks change nothing.
BubbleContactListener::~BubbleContactListener() { m_lstContact.clear(); }

void BubbleContactListener::BeginContact(b2Contact* contact) {
    if (!contact) return;
    m_lstContact.push_back(BubbleContact{contact->GetFixtureA(), contact->GetFixtureB()});
}

void BubbleContactListener::EndContact(b2Contact* contact) {
    if (!contact) return;
    BubbleContact key{contact->GetFixtureA(), contact->GetFixtureB()};
    // The pair must match in the same order, A then B. Among duplicates only the oldest record
    // goes.
    auto it = std::find(m_lstContact.begin(), m_lstContact.end(), key);
    if (it != m_lstContact.end()) m_lstContact.erase(it);
}

void BubbleContactListener::PreSolve(b2Contact*, const b2Manifold*) {}
void BubbleContactListener::PostSolve(b2Contact*, const b2ContactImpulse*) {}
