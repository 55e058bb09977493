// Headless host: offscreen GL or the null renderer, the fixed-step frame loop,
// and input delivered through the same GL view entry points the window uses.
#include "headless/HeadlessHost.h"
#include <cstdlib>
#include "desktop/SdlGLContext.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeypadDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/GLResources.h"
#include "engine/render/NullRenderer.h"
#include "headless/ShowcaseScene.h"

using namespace engine;

namespace {
constexpr float kFrameTime = 1.0f / 60.0f;
}

void registerHostScenes() {
    if (!hasSceneFactory("showcase"))
        registerSceneFactory("showcase", [](const LaunchOptions&) { return ShowcaseScene::scene(); });
}

void designToScreen(float x, float y, float& sx, float& sy) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) {
        sx = x;
        sy = 960.f - y;
        return;
    }
    Size frame = view->getFrameSize();
    Size design = view->getDesignResolutionSize();
    if (design.width <= 0 || design.height <= 0) design = frame;
    sx = x * frame.width / design.width;
    sy = (design.height - y) * frame.height / design.height;
}

HeadlessHost::HeadlessHost(const HeadlessOptions& options) : m_tOptions(options) {
    FileUtils* fu = FileUtils::getInstance();
    if (!options.assetsDir.empty()) fu->setAssetRoot(options.assetsDir);
    if (!options.dataDir.empty()) fu->setWritablePath(options.dataDir);
    if (m_tOptions.width <= 0 || m_tOptions.height <= 0) {
        m_tOptions.width = 540;
        m_tOptions.height = 960;
    }

    if (options.withGL) {
        // Never a visible window: the offscreen driver gives a GLES context on llvmpipe.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_pContext.reset(new SdlGLContext());
        std::string error;
        if (m_pContext->open("bubble-ark (headless)", m_tOptions.width, m_tOptions.height, false, false,
                             error)) {
            auto* gl = new GLES2Renderer();
            m_pRenderer.reset(gl);
            m_bGL = gl->initGL();
            if (!m_bGL) log("headless: the GLES2 renderer could not start; drawing nothing");
        } else {
            log("headless: no GL context (%s); drawing nothing", error.c_str());
        }
        if (!m_bGL) {
            m_pRenderer.reset();
            m_pContext.reset();
        }
    }
    if (!m_pRenderer) m_pRenderer.reset(new NullRenderer());
    Renderer::setInstance(m_pRenderer.get());

    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) {
        GLView* view = GLView::create(m_tOptions.width, m_tOptions.height);
        director->setOpenGLView(view);
    }
    director->getOpenGLView()->setDesignResolutionSize(540, 960, ResolutionPolicy::EXACT_FIT);
    director->setAnimationInterval(1.0 / 60);
    registerHostScenes();
}

HeadlessHost::~HeadlessHost() {
    nativeShutdown();
    AudioEngine::end();
    // The end of a run, as a killed process: what was not flushed is lost, and
    // the next host reads the store of its own writable directory afresh.
    UserDefault::purge();
    // Textures cached for the next host must not keep names of this context.
    if (m_bGL) invalidateAllGLResources();
    setGLContextAvailable(false);
    Renderer::setInstance(nullptr);
    m_pRenderer.reset();
    m_pContext.reset();
}

NullRenderer* HeadlessHost::nullRenderer() const { return dynamic_cast<NullRenderer*>(m_pRenderer.get()); }

void HeadlessHost::launch(const LaunchOptions& options) {
    AppDelegate::setLaunchOptions(options);
    startApplication();
    m_bLaunched = true;
}

void HeadlessHost::runScene(Scene* scene) {
    if (!scene) return;
    Director* director = Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

bool HeadlessHost::isEnded() const { return Director::getInstance()->isEnded(); }

void HeadlessHost::step(int frames) {
    Director* director = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        if (director->isEnded()) return;
        for (const InputEvent& ev : m_tScript.takeEventsForFrame(static_cast<int>(m_uFrame))) deliver(ev);
        // In the background the app's clock stands still, as a phone's does.
        if (director->isAnimating()) director->mainLoop(kFrameTime);
        ++m_uFrame;
    }
}

void HeadlessHost::deliver(const InputEvent& ev) {
    switch (ev.type) {
        case InputEvent::TOUCH_DOWN: touchDown(ev.x, ev.y); break;
        case InputEvent::TOUCH_MOVE: touchMove(ev.x, ev.y); break;
        case InputEvent::TOUCH_UP: touchUp(ev.x, ev.y); break;
        case InputEvent::KEY_BACK: pressBack(); break;
        case InputEvent::KEY_MENU: pressMenu(); break;
    }
}

void HeadlessHost::sendTouch(int phase, float x, float y, int id) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return;
    float sx, sy;
    designToScreen(x, y, sx, sy);
    switch (phase) {
        case 0: view->handleTouchesBegin(1, &id, &sx, &sy); break;
        case 1: view->handleTouchesMove(1, &id, &sx, &sy); break;
        case 2: view->handleTouchesEnd(1, &id, &sx, &sy); break;
        default: view->handleTouchesCancel(1, &id, &sx, &sy); break;
    }
}

void HeadlessHost::touchDown(float x, float y, int id) { sendTouch(0, x, y, id); }
void HeadlessHost::touchMove(float x, float y, int id) { sendTouch(1, x, y, id); }
void HeadlessHost::touchUp(float x, float y, int id) { sendTouch(2, x, y, id); }
void HeadlessHost::touchCancel(float x, float y, int id) { sendTouch(3, x, y, id); }

void HeadlessHost::pressBack() {
    if (KeypadDispatcher* k = Director::getInstance()->getKeypadDispatcher()) k->dispatchKeypadMSG(KEY_BACK);
}

void HeadlessHost::pressMenu() {
    if (KeypadDispatcher* k = Director::getInstance()->getKeypadDispatcher()) k->dispatchKeypadMSG(KEY_MENU);
}

bool HeadlessHost::screenshot(const std::string& path) {
    if (!m_bGL) {
        log("headless: no screenshot without a GL context (%s)", path.c_str());
        return false;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!m_pRenderer->readPixels(w, h, rgba) || w <= 0 || h <= 0) {
        log("headless: nothing drawn yet for the screenshot %s", path.c_str());
        return false;
    }
    if (!writePng(path, w, h, rgba)) {
        log("headless: cannot write the screenshot %s", path.c_str());
        return false;
    }
    return true;
}

void HeadlessHost::enterBackground() {
    if (m_bBackground) return;
    m_bBackground = true;
    if (AppDelegate* app = getAppDelegate(); app && m_bLaunched)
        app->applicationDidEnterBackground();
    else
        Director::getInstance()->stopAnimation();
    if (UserDefault::getInstance()->isDirty()) UserDefault::getInstance()->flush();
}

void HeadlessHost::enterForeground() {
    if (!m_bBackground) return;
    m_bBackground = false;
    if (AppDelegate* app = getAppDelegate(); app && m_bLaunched)
        app->applicationWillEnterForeground();
    else
        Director::getInstance()->startAnimation();
}

void HeadlessHost::recreateSurface() {
    if (m_bGL && m_pContext) {
        invalidateAllGLResources();
        std::string error;
        if (!m_pContext->recreateContext(error)) {
            log("headless: cannot re-create the GL context (%s)", error.c_str());
            return;
        }
    }
    nativeInit(m_tOptions.width, m_tOptions.height);
}
