// Headless host: offscreen GL or the null renderer, the fixed-step frame loop,
// and input delivered through the same GL view entry points the window uses.
#include "headless/HeadlessHost.h"
#include <cstdlib>
#include "common/AppIdentity.h"
#include "common/AppScenes.h"
#include "common/InputDelivery.h"
#include "common/NativeEntry.h"
#include "sdl/SdlGLContext.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/GLResources.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/software/SoftwareRenderer.h"

using namespace engine;

namespace {
constexpr float kDefaultFrameTime = 1.0f / 60.0f;
constexpr float kLongestFrameTime = 1.0f / 20.0f;
}

HeadlessHost::HeadlessHost(const HeadlessOptions& options) : m_tOptions(options) {
    applyAppIdentity();
    FileUtils* fu = FileUtils::getInstance();
    if (!options.assetsDir.empty()) fu->setAssetRoot(options.assetsDir);
    if (!options.dataDir.empty()) fu->setWritablePath(options.dataDir);
    if (m_tOptions.width <= 0 || m_tOptions.height <= 0) {
        m_tOptions.width = 540;
        m_tOptions.height = 960;
    }
    setFrameInterval(m_tOptions.frameInterval);

    if (m_tOptions.renderer == RendererChoice::Auto)
        m_tOptions.renderer = rendererChoiceFromEnvironment(RendererChoice::GL);
    if (options.withGL && m_tOptions.renderer == RendererChoice::Software) {
        // Pictures drawn by the CPU: no window, no context.
        m_pRenderer.reset(new SoftwareRenderer());
        m_bGL = true;
    } else if (options.withGL) {
        // Never a visible window: the offscreen driver gives a GLES context on llvmpipe.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_pContext.reset(new SdlGLContext());
        std::string error;
        if (m_pContext->open("bubble-ark (headless)", m_tOptions.width, m_tOptions.height, false, false,
                             error)) {
            auto* gl = new GLES2Renderer();
            m_pRenderer.reset(gl);
            m_bGL = gl->initGL();
            // The offscreen surface is never swapped: it keeps every frame's picture.
            gl->setWindowKeepsPicture(true);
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
    registerAppScenes();
}

HeadlessHost::~HeadlessHost() {
    // Textures still cached must not keep names of this context.
    if (m_bGL) invalidateAllGLResources();
    // The end of a run, as a killed process: the game and the engine back to
    // their state at load. What was not flushed is lost, the sound ends, and the
    // next host reads the settings store of its own writable directory afresh.
    // The engine's reset also ends the sound, drops the settings store and
    // uninstalls the renderer.
    nativeShutdown();
    m_pRenderer.reset();
    m_pContext.reset();
}

void HeadlessHost::setFrameInterval(float seconds) {
    if (!(seconds > 0.f && seconds <= kLongestFrameTime)) {
        log("headless: frame interval %g s is outside (0, 1/20]; using 1/60", seconds);
        seconds = kDefaultFrameTime;
    }
    m_tOptions.frameInterval = seconds;
}

NullRenderer* HeadlessHost::nullRenderer() const { return dynamic_cast<NullRenderer*>(m_pRenderer.get()); }

void HeadlessHost::launch(const LaunchOptions& options) {
    setLaunchOptions(options);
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
        for (const InputEvent& ev : m_tScript.takeEventsForFrame(static_cast<int>(m_uFrame))) deliverInputEvent(ev);
        // In the background the app's clock stands still, as a phone's does.
        if (director->isAnimating()) director->mainLoop(m_tOptions.frameInterval);
        ++m_uFrame;
    }
}

void HeadlessHost::touchDown(float x, float y, int id) { sendDesignTouch(TouchPhase::BEGAN, x, y, id); }
void HeadlessHost::touchMove(float x, float y, int id) { sendDesignTouch(TouchPhase::MOVED, x, y, id); }
void HeadlessHost::touchUp(float x, float y, int id) { sendDesignTouch(TouchPhase::ENDED, x, y, id); }
void HeadlessHost::touchCancel(float x, float y, int id) { sendDesignTouch(TouchPhase::CANCELLED, x, y, id); }

void HeadlessHost::pressBack() { sendBackKey(); }
void HeadlessHost::pressMenu() { sendMenuKey(); }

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
    enterAppBackground(m_bLaunched);
}

void HeadlessHost::enterForeground() {
    if (!m_bBackground) return;
    m_bBackground = false;
    enterAppForeground(m_bLaunched);
}

void HeadlessHost::recreateSurface() {
    if (!m_pContext && m_bGL) {
        invalidateAllGLResources();  // the software renderer's textures upload again
    } else if (m_bGL && m_pContext) {
        invalidateAllGLResources();
        std::string error;
        if (!m_pContext->recreateContext(error)) {
            log("headless: cannot re-create the GL context (%s)", error.c_str());
            return;
        }
    }
    nativeInit(m_tOptions.width, m_tOptions.height);
}
