// The Android host's engine side: one renderer for the process, the launch on
// the first surface, and the activity's input and life cycle handed to the
// engine the way the other hosts hand theirs.
#include "android/AndroidHost.h"
#include <memory>
#include "android/AndroidLog.h"
#include "common/AppIdentity.h"
#include "common/AppScenes.h"
#include "common/InputDelivery.h"
#include "common/NativeEntry.h"
#include "common/StateDump.h"
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/render/NullRenderer.h"
#ifdef __ANDROID__
#include <EGL/egl.h>
#include "engine/render/GLES2Renderer.h"
#endif

using namespace engine;

namespace {
constexpr int kKeyBack = 4;   // Android's KEYCODE_BACK
constexpr int kKeyMenu = 82;  // Android's KEYCODE_MENU

struct AndroidState {
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AudioBackend> (*makeAudio)() = nullptr;
    const void* context = nullptr;  // the GL context the game's objects live in
    bool contextCreated = false;    // told by the GL thread since the last init
    bool identityApplied = false;
    bool launched = false;
    bool background = false;
};

AndroidState& state() {
    static AndroidState s_state;
    return s_state;
}

void applyIdentityOnce() {
    if (state().identityApplied) return;
    sendLogToLogcat();
    applyAppIdentity();
    state().identityApplied = true;
}

// GLES2 where the activity has a GL surface; the JVM on a desktop has none.
std::unique_ptr<Renderer> makeRenderer() {
#ifdef __ANDROID__
    auto gl = std::make_unique<GLES2Renderer>();
    if (gl->initGL()) return gl;
    log("android: the GLES2 renderer could not start; drawing nothing");
#endif
    return std::make_unique<NullRenderer>();
}

// GLSurfaceView keeps its context across a pause when it can and makes a new
// one when the old was lost; only the current context tells which happened.
const void* currentGLContext() {
#ifdef __ANDROID__
    return eglGetCurrentContext();
#else
    return nullptr;
#endif
}

void launch(int width, int height) {
    AndroidState& s = state();
    applyIdentityOnce();
    s.renderer = makeRenderer();
    Renderer::setInstance(s.renderer.get());
    s.context = currentGLContext();
    if (s.makeAudio) {
        if (auto backend = s.makeAudio()) AudioEngine::getInstance()->setBackend(std::move(backend));
    }
    registerAppScenes();
    s.launched = true;
    s.background = false;
    nativeInit(width, height);
}

// The surface came back, perhaps at another size (split screen, a fold, the
// system bars) and perhaps on a new context.
void resumeSurface(int width, int height) {
    AndroidState& s = state();
    const void* context = currentGLContext();
    // EGL may hand a new context the address of the one it destroyed: the GL
    // thread's word counts as much as a changed address.
    if (s.contextCreated || context != s.context) {
        // A new context: the old one took every GL name with it; all are rebuilt.
        s.context = context;
        nativeInit(width, height);
    }
    if (GLView* view = Director::getInstance()->getOpenGLView()) view->setFrameSize(width, height);
}
}  // namespace

void androidConfigure(const std::string& assetsDir, const std::string& dataDir, const std::string& scene, int story,
                      int level) {
    applyIdentityOnce();
    FileUtils* fu = FileUtils::getInstance();
    if (!assetsDir.empty()) fu->setAssetRoot(assetsDir);
    if (!dataDir.empty()) fu->setWritablePath(dataDir);
    LaunchOptions options;
    options.scene = scene;
    options.story = story;
    options.level = level;
    setLaunchOptions(options);
}

void androidSetAudioBackendMaker(std::unique_ptr<AudioBackend> (*maker)()) { state().makeAudio = maker; }

void androidContextCreated() { state().contextCreated = true; }

void androidInit(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("android: surface of %d x %d ignored", width, height);
        return;
    }
    // A run the player ended (yes on the exit question) may still be here when
    // the process outlives its activity: the next activity starts afresh.
    if (state().launched && Director::getInstance()->isEnded()) androidShutdown();
    if (!state().launched)
        launch(width, height);
    else
        resumeSurface(width, height);
    state().contextCreated = false;
}

bool androidFrame(float seconds) {
    if (!state().launched) return true;
    Director* director = Director::getInstance();
    if (director->isEnded()) return false;
    if (state().background || !director->isAnimating()) return true;
    if (seconds < 0.f) seconds = 0.f;
    director->mainLoop(seconds);
    return !director->isEnded();
}

void androidTouch(int action, int id, float x, float y) {
    if (!state().launched) return;
    switch (action) {
        case 0: sendScreenTouch(TouchPhase::BEGAN, x, y, id); break;
        case 1: sendScreenTouch(TouchPhase::MOVED, x, y, id); break;
        case 2: sendScreenTouch(TouchPhase::ENDED, x, y, id); break;
        case 3: sendScreenTouch(TouchPhase::CANCELLED, x, y, id); break;
        default: log("android: touch action %d ignored", action); break;
    }
}

void androidKey(int keyCode) {
    if (!state().launched) return;
    if (keyCode == kKeyBack)
        sendBackKey();
    else if (keyCode == kKeyMenu)
        sendMenuKey();
}

void androidPause() {
    AndroidState& s = state();
    if (!s.launched || s.background) return;
    s.background = true;
    // A paused activity may be killed without another call: the settings are kept.
    enterAppBackground();
}

void androidResume() {
    AndroidState& s = state();
    if (!s.launched || !s.background) return;
    s.background = false;
    enterAppForeground();
}

bool androidWriteState(const std::string& path) { return state().launched && writeStateDump(path); }

void androidShutdown() {
    AndroidState& s = state();
    if (!s.launched) return;
    nativeShutdown();
    s.renderer.reset();
    s.context = nullptr;
    s.launched = false;
    s.background = false;
}
