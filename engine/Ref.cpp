// Reference counting and the per-frame autorelease pool.
#include "Ref.h"
#include <algorithm>
#include <atomic>
#include "Log.h"

namespace engine {

namespace {
// Keeps objects alive by a count that starts at 1 and deletes them when release() brings it to 0.
// Autoreleased objects wait in a single pool until clear() gives back one reference per entry.
std::atomic<long> s_lLiveRefs{0};
}

Ref::Ref() { ++s_lLiveRefs; }

Ref::~Ref() { --s_lLiveRefs; }

long Ref::liveCount() { return s_lLiveRefs.load(); }

void Ref::retain() { ++m_uReference; }

void Ref::release() {
    if (m_uReference == 0) {
        log("Ref::release: object %p released once too often", (void*)this);
        return;
    }
    if (--m_uReference == 0) delete this;
}

// The count stays unchanged: the pool takes over one reference the caller owns, so each further
// call needs its own retain().
Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool s_pool;
    return &s_pool;
}

void AutoreleasePool::addObject(Ref* object) { m_vObjects.push_back(object); }

void AutoreleasePool::clear() {
    // A destructor that calls clear() during a drain returns here.
    if (m_bClearing) return;
    m_bClearing = true;
    // Destructors may autorelease more objects; those go to the next drain.
    std::vector<Ref*> objects;
    objects.swap(m_vObjects);
    for (Ref* obj : objects) obj->release();
    m_bClearing = false;
}

bool AutoreleasePool::contains(Ref* object) const {
    return std::find(m_vObjects.begin(), m_vObjects.end(), object) != m_vObjects.end();
}

}  // namespace engine
