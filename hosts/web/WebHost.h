// The browser host: a WebGL 1 context on the page's canvas, the frame loop on
// the browser's animation frames, touches and the mouse as touches, Escape and
// Backspace as back, the page's visibility as background and foreground, and a
// lost WebGL context rebuilt through the renderer's reload path.
#pragma once
#include <map>
#include <memory>
#include <string>
#include "web/WebOptions.h"

namespace engine {
class Renderer;
}

class WebHost {
public:
    explicit WebHost(const WebOptions& options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // The GL context, the renderer, the sound and the page's event handlers.
    bool open(std::string& error);
    // Launches the game and hands the frame loop to the browser.
    void start();
    void frame();

    void enterBackground();
    void enterForeground();
    void onContextLost();
    void onContextRestored();

    // Touch `phase` (0 began, 1 moved, 2 ended, 3 cancelled) at canvas CSS pixels.
    void sendTouch(int phase, int id, float cssX, float cssY);
    // A browser touch identifier to the engine's touch id; -1 when unknown.
    int touchIdFor(long browserId, bool allocate);
    void releaseTouchId(long browserId) { m_mapTouches.erase(browserId); }
    bool isMouseDown() const { return m_bMouseDown; }
    void setMouseDown(bool down) { m_bMouseDown = down; }

private:
    void followCanvasSize();
    void finishLimitedRun();

    WebOptions m_tOptions;
    std::unique_ptr<engine::Renderer> m_pRenderer;
    int m_iContext = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    int m_iCanvasW = 0, m_iCanvasH = 0;
    unsigned int m_uFrame = 0;
    double m_dLastTime = 0;
    bool m_bStarted = false;
    bool m_bBackground = false;
    bool m_bContextLost = false;
    bool m_bMouseDown = false;
    bool m_bLimitReached = false;
    std::map<long, int> m_mapTouches;  // browser touch identifier -> engine touch id
};
