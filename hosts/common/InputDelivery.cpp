// Design-space input to the GL view and the keypad dispatcher.
#include "common/InputDelivery.h"
#include "engine/Director.h"
#include "engine/KeypadDispatcher.h"

using namespace engine;

// Turns design points, with y up, into window pixels and hands touches to the director's GL view
// and keys to its keypad dispatcher. A scripted touch passes through deliverInputEvent, then
// sendDesignTouch, which converts it, then sendScreenTouch, which picks the view's entry point by
// phase. Without a view or a dispatcher the input is dropped.
void designToScreen(float x, float y, float& sx, float& sy) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) {
        sx = x;
        sy = 960.f - y;
        return;
    }
    Size frame = view->getFrameSize();
    Size design = view->getDesignResolutionSize();
    // A zero or negative design size falls back to the frame size, which leaves a scale of 1 and
    // just the y flip.
    if (design.width <= 0 || design.height <= 0) design = frame;
    sx = x * frame.width / design.width;
    // y changes direction before it is scaled: with a 540 x 960 design in a 1080 x 1920 frame,
    // (100, 900) becomes (200, 120).
    sy = (design.height - y) * frame.height / design.height;
}

void sendScreenTouch(TouchPhase phase, float sx, float sy, int id) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return;
    switch (phase) {
        case TouchPhase::BEGAN: view->handleTouchesBegin(1, &id, &sx, &sy); break;
        case TouchPhase::MOVED: view->handleTouchesMove(1, &id, &sx, &sy); break;
        case TouchPhase::ENDED: view->handleTouchesEnd(1, &id, &sx, &sy); break;
        case TouchPhase::CANCELLED: view->handleTouchesCancel(1, &id, &sx, &sy); break;
    }
}

void sendDesignTouch(TouchPhase phase, float x, float y, int id) {
    if (!Director::getInstance()->getOpenGLView()) return;
    float sx, sy;
    designToScreen(x, y, sx, sy);
    sendScreenTouch(phase, sx, sy, id);
}

namespace {
void sendKey(KeypadMSGType key) {
    if (KeypadDispatcher* keys = Director::getInstance()->getKeypadDispatcher()) keys->dispatchKeypadMSG(key);
}
}  // namespace

void sendBackKey() { sendKey(KEY_BACK); }
void sendMenuKey() { sendKey(KEY_MENU); }

void deliverInputEvent(const InputEvent& ev) {
    switch (ev.type) {
        case InputEvent::TOUCH_DOWN: sendDesignTouch(TouchPhase::BEGAN, ev.x, ev.y, 0); break;
        case InputEvent::TOUCH_MOVE: sendDesignTouch(TouchPhase::MOVED, ev.x, ev.y, 0); break;
        case InputEvent::TOUCH_UP: sendDesignTouch(TouchPhase::ENDED, ev.x, ev.y, 0); break;
        case InputEvent::KEY_BACK: sendBackKey(); break;
        case InputEvent::KEY_MENU: sendMenuKey(); break;
    }
}
