// The Android host's engine side: one renderer for the process, the launch on
// the first surface, and the activity's input and life cycle handed to the
// engine the way the other hosts hand theirs.
#include "android/AndroidHost.h"
#include <memory>
#include "common/AppIdentity.h"
#include "common/AppScenes.h"
#include "common/InputDelivery.h"
#include "common/NativeEntry.h"
#include "common/StateDump.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/render/NullRenderer.h"
#ifdef __ANDROID__
#include "engine/render/GLES2Renderer.h"
#endif

using namespace engine;

namespace {
constexpr int kKeyBack = 4;   // Android's KEYCODE_BACK
constexpr int kKeyMenu = 82;  // Android's KEYCODE_MENU

struct AndroidState {
    std::unique_ptr<Renderer> renderer;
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

void androidInit(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("android: surface of %d x %d ignored", width, height);
        return;
    }
    AndroidState& s = state();
    if (!s.launched) {
        applyIdentityOnce();
        s.renderer = makeRenderer();
        Renderer::setInstance(s.renderer.get());
        registerAppScenes();
        s.launched = true;
        s.background = false;
    }
    // The first call launches; a later one is the re-created surface.
    nativeInit(width, height);
}

void androidFrame(float seconds) {
    if (!state().launched || state().background) return;
    Director* director = Director::getInstance();
    if (director->isEnded() || !director->isAnimating()) return;
    if (seconds < 0.f) seconds = 0.f;
    director->mainLoop(seconds);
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
    s.launched = false;
    s.background = false;
}
