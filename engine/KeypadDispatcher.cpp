// Back and menu keys to every registered delegate. A delegate may unregister
// itself or others while the key is being delivered.
#include "KeypadDispatcher.h"
#include <algorithm>
#include "Ref.h"

namespace engine {

namespace {
void retainDelegate(KeypadDelegate* d) {
    if (Ref* r = dynamic_cast<Ref*>(d)) r->retain();
}
void releaseDelegate(KeypadDelegate* d) {
    if (Ref* r = dynamic_cast<Ref*>(d)) r->autorelease();
}
}  // namespace

KeypadDispatcher::~KeypadDispatcher() { removeAllDelegates(); }

bool KeypadDispatcher::isRegistered(KeypadDelegate* delegate) const {
    return std::find(m_vDelegates.begin(), m_vDelegates.end(), delegate) != m_vDelegates.end();
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate || isRegistered(delegate)) return;
    retainDelegate(delegate);
    m_vDelegates.push_back(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    auto it = std::find(m_vDelegates.begin(), m_vDelegates.end(), delegate);
    if (it == m_vDelegates.end()) return;
    m_vDelegates.erase(it);
    releaseDelegate(delegate);
}

void KeypadDispatcher::removeAllDelegates() {
    std::vector<KeypadDelegate*> all;
    all.swap(m_vDelegates);
    for (KeypadDelegate* d : all) releaseDelegate(d);
}

bool KeypadDispatcher::dispatchKeypadMSG(KeypadMSGType type) {
    // A snapshot: a layer that opens a dialog or changes scene on the key may
    // register or unregister delegates meanwhile; removed ones are skipped.
    std::vector<KeypadDelegate*> snapshot(m_vDelegates);
    for (KeypadDelegate* d : snapshot) retainDelegate(d);
    bool delivered = false;
    for (KeypadDelegate* d : snapshot) {
        if (!isRegistered(d)) continue;
        delivered = true;
        if (type == KEY_BACK) d->keyBackClicked();
        else if (type == KEY_MENU) d->keyMenuClicked();
    }
    for (KeypadDelegate* d : snapshot) releaseDelegate(d);
    return delivered;
}

}  // namespace engine
