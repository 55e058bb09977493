// Reference counting with an autorelease pool drained after every frame, and the
// two-phase create/init helper every engine and game class uses.
#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Ref {
public:
    virtual ~Ref();
    void retain();
    void release();      // deletes the object when the count reaches zero
    Ref* autorelease();  // released once when the pool is next drained
    unsigned int getReferenceCount() const { return m_uReference; }

    // Number of Ref objects alive in the process; tests compare it before and
    // after building and tearing down a scene to catch leaks.
    static long liveCount();

protected:
    Ref();

private:
    unsigned int m_uReference = 1;
};

// Objects handed to autorelease() since the last drain. The director drains it
// once after every frame; tests may drain it by hand.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* object);
    void clear();  // releases every pooled object once (in the order added)
    bool contains(Ref* object) const;
    size_t size() const { return m_vObjects.size(); }

private:
    std::vector<Ref*> m_vObjects;
    bool m_bClearing = false;
};

// Two-phase construction: allocate, run init(args...), hand to the pool.
// Returns nullptr (and frees the object) when init fails.
template <class T, class... Args>
T* createWithInit(Args&&... args) {
    T* obj = new T();
    if (obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

#define CREATE_FUNC(__TYPE__) \
    static __TYPE__* create() { return ::engine::createWithInit<__TYPE__>(); }

#define ENGINE_SAFE_RELEASE(p) do { if (p) { (p)->release(); } } while (0)
#define ENGINE_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = nullptr; } } while (0)
#define ENGINE_SAFE_RETAIN(p) do { if (p) { (p)->retain(); } } while (0)

class Node;
// Member-function selectors, as used by schedulers, call-back actions and menus.
typedef void (Ref::*SEL_SCHEDULE)(float);
typedef void (Ref::*SEL_CallFunc)();
typedef void (Ref::*SEL_CallFuncN)(Node*);
typedef void (Ref::*SEL_CallFuncND)(Node*, void*);
typedef void (Ref::*SEL_CallFuncO)(Ref*);
typedef void (Ref::*SEL_MenuHandler)(Ref*);

#define schedule_selector(_SELECTOR) static_cast<::engine::SEL_SCHEDULE>(&_SELECTOR)
#define callfunc_selector(_SELECTOR) static_cast<::engine::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<::engine::SEL_CallFuncN>(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) static_cast<::engine::SEL_CallFuncND>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<::engine::SEL_CallFuncO>(&_SELECTOR)
#define menu_selector(_SELECTOR) static_cast<::engine::SEL_MenuHandler>(&_SELECTOR)

}  // namespace engine
