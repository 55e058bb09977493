// Browser host: context, frame loop and life cycle. Input is in WebInput.cpp.
#include "web/WebHost.h"
#include <emscripten.h>
#include <emscripten/html5.h>
#include <algorithm>
#include <vector>
#include "common/AppIdentity.h"
#include "common/AppScenes.h"
#include "common/NativeEntry.h"
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/GLResources.h"
#include "web/WebEndPage.h"
#include "web/WebInput.h"
#include "web/WebStorage.h"

using namespace engine;

namespace {
const char* const kCanvas = "#canvas";
constexpr float kFixedStep = 1.0f / 60.0f;
// A frame after a long stall (a debugger, a busy machine) counts as a quarter
// second at most, so a shot in flight does not jump through the board.
constexpr float kLongestStep = 0.25f;
constexpr int kFirstFingerId = 1;  // the mouse is touch 0

void frameThunk(void* host) { static_cast<WebHost*>(host)->frame(); }

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* host) {
    auto* h = static_cast<WebHost*>(host);
    if (e->hidden)
        h->enterBackground();
    else
        h->enterForeground();
    syncWebStorageIfDirty();
    return EM_FALSE;
}

EM_BOOL onGLLost(int, const void*, void* host) {
    static_cast<WebHost*>(host)->onContextLost();
    return EM_TRUE;  // the page wants the context back
}

EM_BOOL onGLRestored(int, const void*, void* host) {
    static_cast<WebHost*>(host)->onContextRestored();
    syncWebStorageIfDirty();
    return EM_TRUE;
}

WebHost* s_pHost = nullptr;
}  // namespace

// The page is being left (reload, tab closed): the same trip to the background
// a phone makes, so the user data is written and its sync started before the
// page goes (IndexedDB then keeps either the whole sync or none of it).
extern "C" EMSCRIPTEN_KEEPALIVE void ba_web_page_hide() {
    if (!s_pHost) return;
    s_pHost->enterBackground();
    syncWebStorageIfDirty();
}

WebHost::WebHost(const WebOptions& options) : m_tOptions(options) {
    applyAppIdentity();
    s_pHost = this;
}

WebHost::~WebHost() {
    s_pHost = nullptr;
    emscripten_cancel_main_loop();
}

bool WebHost::open(std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    // The canvas keeps its picture from one frame to the next: only what changed
    // is drawn into it, and a frame that changed nothing issues no GL call at all.
    attrs.preserveDrawingBuffer = EM_TRUE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    m_iContext = emscripten_webgl_create_context(kCanvas, &attrs);
    if (m_iContext <= 0) {
        error = "this browser gives no WebGL context";
        return false;
    }
    emscripten_webgl_make_context_current(m_iContext);
    emscripten_get_canvas_element_size(kCanvas, &m_iCanvasW, &m_iCanvasH);

    auto* gl = new GLES2Renderer();
    m_pRenderer.reset(gl);
    if (!gl->initGL()) {
        error = "the GLES2 renderer could not start on WebGL";
        return false;
    }
    gl->setWindowKeepsPicture(true);
    gl->setShowsOnlyDrawnFrames(true);
    Renderer::setInstance(m_pRenderer.get());

    if (m_tOptions.audio) {
        if (auto backend = createWebAudioBackend()) AudioEngine::getInstance()->setBackend(std::move(backend));
    }
    // The assets come in the preloaded data file; saves go to the IndexedDB mount.
    FileUtils::getInstance()->setAssetRoot("/assets");
    FileUtils::getInstance()->setWritablePath(webDataDir());
    registerAppScenes();

    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, onGLLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, onGLRestored);
    installWebInput(this, kCanvas);
    EM_ASM({
        window.addEventListener('pagehide', function() { Module['_ba_web_page_hide'](); });
    });
    return true;
}

void WebHost::start() {
    if (m_tOptions.clock >= 0) {
        // The game seeds its random draws from the clock; one that follows the
        // frames makes the page draw what a headless run with the same clock draws.
        const long long start = m_tOptions.clock;
        engine::setTimeOverride([start, this] { return static_cast<time_t>(start + m_uFrame / 60); });
    }
    setLaunchOptions(m_tOptions.launch);
    nativeInit(m_iCanvasW, m_iCanvasH);
    m_bStarted = true;
    m_dLastTime = emscripten_get_now();
    log("web: started on a %dx%d canvas", m_iCanvasW, m_iCanvasH);
    emscripten_set_main_loop_arg(frameThunk, this, 0, EM_FALSE);
}

void WebHost::followCanvasSize() {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    if (w <= 0 || h <= 0 || (w == m_iCanvasW && h == m_iCanvasH)) return;
    m_iCanvasW = w;
    m_iCanvasH = h;
    if (GLView* view = Director::getInstance()->getOpenGLView()) view->setFrameSize(w, h);
}

void WebHost::frame() {
    double now = emscripten_get_now();
    float elapsed = static_cast<float>((now - m_dLastTime) / 1000.0);
    m_dLastTime = now;
    Director* director = Director::getInstance();
    if (m_bStarted && director->isEnded()) {
        showWebEndPage();
        return;
    }
    if (!m_bStarted || m_bBackground || m_bContextLost || m_bLimitReached) return;
    if (!director->isAnimating()) return;
    followCanvasSize();
    bool fixed = m_tOptions.frames > 0 || m_tOptions.clock >= 0;
    const float step = fixed ? kFixedStep : std::min(std::max(elapsed, 0.f), kLongestStep);
    updateWebKeyAim(step);
    director->mainLoop(step);
    ++m_uFrame;
    // Draw calls, pixels filled and drawn frames so far, for the page's test of
    // a screen at rest; the first frame's fill is a whole redraw's.
    EM_ASM({
        Module['baDraws'] = (Module['baDraws'] || 0) + $0;
        Module['baDrawnFrames'] = (Module['baDrawnFrames'] || 0) + $1;
        Module['baFrames'] = (Module['baFrames'] || 0) + 1;
        Module['baFilled'] = (Module['baFilled'] || 0) + $2;
        if (Module['baWholeFill'] === undefined) Module['baWholeFill'] = $2;
        if (!$1) Module['baDrawsInUndrawnFrames'] = (Module['baDrawsInUndrawnFrames'] || 0) + $0;
    }, m_pRenderer->getDrawCalls(), m_pRenderer->wasFrameDrawn() ? 1 : 0,
       static_cast<double>(m_pRenderer->getFilledPixels()));
    if (m_uFrame == 1) {
        log("web: first frame shown");
        EM_ASM({ Module['baFirstFrame'] = performance.now(); });
    }
    if (m_tOptions.frames > 0 && m_uFrame >= static_cast<unsigned int>(m_tOptions.frames)) finishLimitedRun();
    syncWebStorageIfDirty();
}

// The last frame of "frames=N" is read back at once and handed to the page, as
// the headless screenshot.
void WebHost::finishLimitedRun() {
    m_bLimitReached = true;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!m_pRenderer->readPixels(w, h, rgba) || w <= 0 || h <= 0) {
        log("web: the last frame could not be read back");
        return;
    }
    EM_ASM({
        var last = {};
        last.width = $0;
        last.height = $1;
        last.rgba = HEAPU8.slice($2, $2 + $0 * $1 * 4);
        Module['baLastFrame'] = last;
    }, w, h, rgba.data());
    log("web: stopped after %u frames", m_uFrame);
}

void WebHost::enterBackground() {
    if (m_bBackground || !m_bStarted) return;
    m_bBackground = true;
    log("web: entered background");
    enterAppBackground();
}

void WebHost::enterForeground() {
    if (!m_bBackground) return;
    m_bBackground = false;
    log("web: will enter foreground");
    m_dLastTime = emscripten_get_now();
    enterAppForeground();
}

void WebHost::onContextLost() {
    log("web: the WebGL context was lost");
    m_bContextLost = true;
    invalidateAllGLResources();
}

void WebHost::onContextRestored() {
    log("web: the WebGL context is back; reloading GL resources");
    m_bContextLost = false;
    emscripten_webgl_make_context_current(m_iContext);
    // The re-created surface path: shaders, buffers and every texture rebuilt,
    // "event_come_to_foreground" posted, the running scene goes on.
    nativeInit(m_iCanvasW, m_iCanvasH);
}

void WebHost::sendTouch(int phase, int id, float cssX, float cssY) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view || !m_bStarted) return;
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    if (cssW <= 0 || cssH <= 0) return;
    // CSS pixels to drawable pixels (they differ on high-density screens).
    Size frameSize = view->getFrameSize();
    float x = static_cast<float>(cssX * frameSize.width / cssW);
    float y = static_cast<float>(cssY * frameSize.height / cssH);
    switch (phase) {
        case 0: view->handleTouchesBegin(1, &id, &x, &y); break;
        case 1: view->handleTouchesMove(1, &id, &x, &y); break;
        case 2: view->handleTouchesEnd(1, &id, &x, &y); break;
        default: view->handleTouchesCancel(1, &id, &x, &y); break;
    }
}

int WebHost::touchIdFor(long browserId, bool allocate) {
    auto it = m_mapTouches.find(browserId);
    if (it != m_mapTouches.end()) return it->second;
    if (!allocate) return -1;
    int id = kFirstFingerId;
    for (;; ++id) {
        bool taken = false;
        for (const auto& kv : m_mapTouches) taken = taken || kv.second == id;
        if (!taken) break;
    }
    m_mapTouches[browserId] = id;
    return id;
}
