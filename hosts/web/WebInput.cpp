// html5 input callbacks to the host's touches and the keypad dispatcher.
#include "web/WebInput.h"
#include <emscripten/html5.h>
#include <cstring>
#include "GameScene.h"
#include "common/KeyAim.h"
#include "engine/Director.h"
#include "engine/KeypadDispatcher.h"
#include "web/WebHost.h"
#include "web/WebStorage.h"

using namespace engine;

namespace {

// The mouse plays touch 0, which finger ids never use because they start at 1. The host's
// mouse-down flag ties the events together: without it a move is left to the browser, so hovering
// sends no touch.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* host = static_cast<WebHost*>(data);
    const auto x = static_cast<float>(e->targetX), y = static_cast<float>(e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0) return EM_FALSE;
            host->setMouseDown(true);
            host->sendTouch(0, 0, x, y);
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (!host->isMouseDown()) return EM_FALSE;
            host->sendTouch(1, 0, x, y);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            // Leaving the canvas with the button held ends the touch where it left.
            if (!host->isMouseDown() || (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button != 0)) return EM_FALSE;
            // Clearing the flag here makes the end happen once: after a leave with the button
            // held, a later mouseup finds it false and returns early.
            host->setMouseDown(false);
            host->sendTouch(2, 0, x, y);
            break;
        default: return EM_FALSE;
    }
    syncWebStorageIfDirty();
    return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto* host = static_cast<WebHost*>(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // An event also lists fingers that did not change; sending those would repeat their last
        // phase.
        if (!t.isChanged) continue;
        const bool began = type == EMSCRIPTEN_EVENT_TOUCHSTART;
        // Only a touchstart may allocate an id; for other events an unknown identifier gives -1
        // and is skipped. The lowest free id is taken: with fingers 1 and 2 down, lifting the
        // first frees 1, and the next finger gets 1.
        int id = host->touchIdFor(t.identifier, began);
        if (id < 0) continue;
        const auto x = static_cast<float>(t.targetX), y = static_cast<float>(t.targetY);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: host->sendTouch(0, id, x, y); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: host->sendTouch(1, id, x, y); break;
            case EMSCRIPTEN_EVENT_TOUCHEND: host->sendTouch(2, id, x, y); break;
            default: host->sendTouch(3, id, x, y); break;
        }
        // Without the release the identifier would keep its map entry and its engine id could not
        // be reused.
        if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
            host->releaseTouchId(t.identifier);
    }
    syncWebStorageIfDirty();
    // Handled here: the browser makes no mouse events of them and does not scroll.
    return EM_TRUE;
}

// One instance, built on first use, shared by the key callbacks and the per-frame update, so a key
// pressed in one is seen by the other.
KeyAim& keyAim() {
    static KeyAim s_aim(isGameInPlay);
    return s_aim;
}

// On false `out` is left unset, so callers read it only after true.
bool aimKey(const char* key, KeyAim::Key& out) {
    if (std::strcmp(key, "ArrowLeft") == 0) out = KeyAim::LEFT;
    else if (std::strcmp(key, "ArrowRight") == 0) out = KeyAim::RIGHT;
    else if (std::strcmp(key, "ArrowUp") == 0 || std::strcmp(key, " ") == 0) out = KeyAim::FIRE;
    else if (std::strcmp(key, "Tab") == 0) out = KeyAim::SWAP;
    else return false;
    return true;
}

EM_BOOL onAimKeyUp(int, const EmscriptenKeyboardEvent* e, void*) {
    KeyAim::Key key;
    if (!aimKey(e->key, key)) return EM_FALSE;
    keyAim().keyUp(key);
    return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
    KeyAim::Key aim;
    if (aimKey(e->key, aim)) {
        // Held keys sweep by time, not by the keyboard's repeat; Tab and space keep the page still.
        if (!e->repeat) keyAim().keyDown(aim);
        return EM_TRUE;
    }
    // A held Escape or Backspace thus sends back once, on its first keydown.
    if (e->repeat) return EM_FALSE;
    KeypadDispatcher* keys = Director::getInstance()->getKeypadDispatcher();
    bool back = std::strcmp(e->key, "Escape") == 0 || std::strcmp(e->key, "Backspace") == 0 ||
                std::strcmp(e->key, "GoBack") == 0;
    bool menu = std::strcmp(e->key, "F1") == 0 || std::strcmp(e->key, "ContextMenu") == 0;
    if (!back && !menu) return EM_FALSE;
    if (keys) keys->dispatchKeypadMSG(back ? KEY_BACK : KEY_MENU);
    syncWebStorageIfDirty();
    return EM_TRUE;  // Backspace must not navigate away, F1 must not open help
}

}  // namespace

// Mouse and touch sit on the canvas, so their target coordinates are the canvas CSS pixels
// sendTouch expects; keys sit on the window, so the canvas needs no focus. The host pointer is
// kept as callback data and must outlive these registrations.
void installWebInput(WebHost* host, const char* canvas) {
    emscripten_set_mousedown_callback(canvas, host, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback(canvas, host, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(canvas, host, EM_FALSE, onMouse);
    emscripten_set_mouseleave_callback(canvas, host, EM_FALSE, onMouse);
    emscripten_set_touchstart_callback(canvas, host, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(canvas, host, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(canvas, host, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(canvas, host, EM_FALSE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, host, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, host, EM_FALSE, onAimKeyUp);
}

// Takes the same step as the director, in seconds: 1/60 in a fixed run, otherwise at most 0.25.
// Frames skipped in the background do not reach it, so the aim pauses with the game.
void updateWebKeyAim(float dt) { keyAim().update(dt); }
