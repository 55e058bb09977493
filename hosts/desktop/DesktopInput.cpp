// SDL keys and game controllers to the keyboard aim and the back and menu keys.
#include "desktop/DesktopInput.h"
#include <SDL.h>
#include "GameScene.h"
#include "common/InputDelivery.h"
#include "engine/Log.h"

using namespace engine;

namespace {

// Turns keyboard and game controller events into calls on one KeyAim, m_tAim, and sends the pad's
// B and Start on as the back and menu keys. The host offers each event to handle() first and acts
// itself on those that return false. The two lookup functions translate a key or button to an aim
// action, and press and release use the same lookup, so they match. Controllers are opened and
// closed as SDL reports them, after openControllers() has started that part of SDL.
bool aimKey(SDL_Keycode sym, KeyAim::Key& key) {
    switch (sym) {
        case SDLK_LEFT: key = KeyAim::LEFT; return true;
        case SDLK_RIGHT: key = KeyAim::RIGHT; return true;
        case SDLK_UP:
        case SDLK_SPACE: key = KeyAim::FIRE; return true;
        case SDLK_TAB: key = KeyAim::SWAP; return true;
        default: return false;
    }
}

bool padKey(Uint8 button, KeyAim::Key& key) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: key = KeyAim::LEFT; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: key = KeyAim::RIGHT; return true;
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_DPAD_UP: key = KeyAim::FIRE; return true;
        case SDL_CONTROLLER_BUTTON_X:
        case SDL_CONTROLLER_BUTTON_Y: key = KeyAim::SWAP; return true;
        default: return false;
    }
}

}  // namespace

DesktopInput::DesktopInput() : m_tAim(isGameInPlay) {}

DesktopInput::~DesktopInput() {
    for (auto& entry : m_mapControllers) SDL_GameControllerClose(static_cast<SDL_GameController*>(entry.second));
}

// A failure costs just the pads: the host ignores the result and starts anyway.
bool DesktopInput::openControllers() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log("desktop: no game controller support (%s); keys still aim", SDL_GetError());
        return false;
    }
    // Pads already plugged in arrive as device-added events too.
    return true;
}

void DesktopInput::addController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    // The device index is good for opening alone and can shift as pads come and go. The instance
    // id stays with the pad while it is connected, and removal events carry it, so it is the map's
    // key.
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL counts the opens of a device, so closing this second handle leaves the first one
    // working.
    if (m_mapControllers.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    m_mapControllers[id] = pad;
    log("desktop: game controller \"%s\" aims and fires", SDL_GameControllerName(pad));
}

void DesktopInput::removeController(int instanceId) {
    auto found = m_mapControllers.find(instanceId);
    if (found == m_mapControllers.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(found->second));
    m_mapControllers.erase(found);
    // An unplugged pad sends no more axis events, so a stick held over at that moment would keep
    // turning the aim.
    m_tAim.setStick(0.f);
}

bool DesktopInput::handle(const SDL_Event& e) {
    KeyAim::Key key;
    switch (e.type) {
        case SDL_KEYDOWN:
            // key is set just when the lookup returns true, so it must not be read otherwise.
            // Repeats are still reported as handled, which keeps them from the host.
            if (!aimKey(e.key.keysym.sym, key)) return false;
            // Held keys sweep by time, not by the keyboard's repeat.
            if (!e.key.repeat) m_tAim.keyDown(key);
            return true;
        case SDL_KEYUP:
            if (!aimKey(e.key.keysym.sym, key)) return false;
            m_tAim.keyUp(key);
            return true;
        case SDL_CONTROLLERDEVICEADDED: addController(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: removeController(e.cdevice.which); return true;
        case SDL_CONTROLLERAXISMOTION:
            // Scales the signed 16-bit value to about -1 to 1: 16384 becomes roughly 0.5. Other
            // axes are swallowed without effect.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) m_tAim.setStick(e.caxis.value / 32767.f);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) sendBackKey();
            else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) sendMenuKey();
            else if (padKey(e.cbutton.button, key)) m_tAim.keyDown(key);
            return true;
        case SDL_CONTROLLERBUTTONUP:
            // B and Start are not in padKey, so their release does nothing; they act on the press.
            if (padKey(e.cbutton.button, key)) m_tAim.keyUp(key);
            return true;
        default: return false;
    }
}
