// Keyboard and gamepad play on the desktop: SDL key and game-controller events to the
// aim of the gameplay scene (arrows, up or space, tab; a stick or pad, A, X or Y) and the
// pad's B and Start to back and menu. Touch and mouse are the event loop's own.
#pragma once
#include <map>
#include "common/KeyAim.h"

union SDL_Event;

class DesktopInput {
public:
    DesktopInput();
    ~DesktopInput();
    // Opens the game controllers SDL sees now and later (false when SDL has no controller
    // support on this machine; keys work anyway).
    bool openControllers();
    // True when the event was a key or pad event this class acts on.
    bool handle(const SDL_Event& e);
    // Once a frame, before the director's.
    void update(float dt) { m_tAim.update(dt); }

private:
    void addController(int deviceIndex);
    void removeController(int instanceId);

    KeyAim m_tAim;
    std::map<int, void*> m_mapControllers;  // SDL instance id -> SDL_GameController
};
