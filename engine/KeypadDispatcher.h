// The back and menu keys: delivered to every keypad-enabled layer on stage, in
// the order they were enabled. Layers register themselves on enter.
#pragma once
#include <vector>

namespace engine {

enum KeypadMSGType { KEY_BACK = 1, KEY_MENU = 2 };

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
public:
    KeypadDispatcher() = default;
    ~KeypadDispatcher();
    void addDelegate(KeypadDelegate* delegate);     // once per delegate; retained if a Ref
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(KeypadDelegate* delegate) const;
    // True when some delegate received the key.
    bool dispatchKeypadMSG(KeypadMSGType type);

private:
    std::vector<KeypadDelegate*> m_vDelegates;
};

}  // namespace engine
