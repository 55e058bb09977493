// Named broadcasts between otherwise unrelated objects ("event_come_to_foreground"
// after a re-created GL surface, for one). Observers are not retained.
#pragma once
#include <string>
#include <vector>
#include "Ref.h"

namespace engine {

class NotificationCenter {
public:
    static NotificationCenter* getInstance();
    static NotificationCenter* sharedNotificationCenter() { return getInstance(); }
    static void purge();

    // object: only posts carrying this object (or posts without one) reach the
    // observer; nullptr = every post of that name. Adding the same target and
    // name twice keeps one registration.
    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* object);
    void removeObserver(Ref* target, const std::string& name);
    // Returns how many registrations were removed.
    int removeAllObservers(Ref* target);
    // Observers are called in the order they were added; one that removes itself
    // or others during the post is safe, and observers added during a post are
    // first called by the next post.
    void postNotification(const std::string& name);
    void postNotification(const std::string& name, Ref* object);
    size_t getObserverCount() const;

private:
    struct Observer {
        Ref* target;
        SEL_CallFuncO selector;
        std::string name;
        Ref* object;
        bool removed;
    };
    void compact();

    std::vector<Observer> m_vObservers;
    int m_iPosting = 0;
};

}  // namespace engine
