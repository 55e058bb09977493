// Observer list with deferred compaction so posts survive removal from inside a call.
#include "NotificationCenter.h"
#include <algorithm>

namespace engine {
namespace {
NotificationCenter* s_pCenter = nullptr;
}

// The centre is created on the first call; after purge() the next call builds a new one with no
// observers.
NotificationCenter* NotificationCenter::getInstance() {
    if (!s_pCenter) s_pCenter = new NotificationCenter();
    return s_pCenter;
}

void NotificationCenter::purge() {
    delete s_pCenter;
    s_pCenter = nullptr;
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                                     Ref* object) {
    if (!target || !selector) return;
    // A marked entry is no duplicate, so a target removed during a post can register again before
    // compact() has run. Selector and object are not compared: a second call that differs only in
    // them is dropped.
    for (const auto& o : m_vObservers)
        if (!o.removed && o.target == target && o.name == name) return;
    m_vObservers.push_back({target, selector, name, object, false});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (auto& o : m_vObservers)
        if (o.target == target && o.name == name) o.removed = true;
    compact();
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int count = 0;
    for (auto& o : m_vObservers) {
        // Entries already marked earlier in a running post are not counted again.
        if (o.target == target && !o.removed) {
            o.removed = true;
            ++count;
        }
    }
    compact();
    return count;
}

void NotificationCenter::postNotification(const std::string& name) { postNotification(name, nullptr); }

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Posts can nest, so this is a depth: when an inner post returns, the outer one still keeps
    // compact() from shifting its indices.
    ++m_iPosting;
    // Index-based and bounded by the size at the start: the vector may grow while
    // an observer runs, and entries are only marked, never erased, until the end.
    size_t count = m_vObservers.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied because the call may add observers and reallocate the vector, which would
        // invalidate a reference.
        Observer o = m_vObservers[i];
        if (o.removed || o.name != name) continue;
        // Rejects only when both sides name an object and they differ, so a post with nullptr
        // reaches filtered observers too.
        if (o.object && object && o.object != object) continue;
        (o.target->*o.selector)(object);
    }
    --m_iPosting;
    compact();
}

size_t NotificationCenter::getObserverCount() const {
    return static_cast<size_t>(std::count_if(m_vObservers.begin(), m_vObservers.end(),
                                             [](const Observer& o) { return !o.removed; }));
}

void NotificationCenter::compact() {
    if (m_iPosting > 0) return;
    m_vObservers.erase(std::remove_if(m_vObservers.begin(), m_vObservers.end(),
                                      [](const Observer& o) { return o.removed; }),
                       m_vObservers.end());
}

}  // namespace engine
