// Desktop host event loop: SDL events to touches, keys and life-cycle calls, and
// frame pacing at the director's animation interval.
#include "desktop/DesktopHost.h"
#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include "common/AppIdentity.h"
#include "common/AppScenes.h"
#include "common/InputDelivery.h"
#include "common/NativeEntry.h"
#include "sdl/SdlGLContext.h"
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeypadDispatcher.h"
#include "engine/Log.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/GLResources.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "desktop/RendererProbe.h"

using namespace engine;

namespace {
// Runs the game in a desktop window: open() chooses and starts a renderer, run() launches the game
// and loops, and the destructor takes it down. Each pass of the loop drains SDL's queue through
// handleEvent, delivers the scripted input due, steps the director and presents the picture. Two
// drawing paths share the class, the CPU renderer with m_tSoftWindow and GL with m_pContext and
// m_tPresenter; a non-null m_pSoft selects the first. m_bBackground and m_bQuit carry what the
// events decided back to the loop. open() must succeed before run(), which needs a window and a
// renderer.
constexpr int kDesignW = 540, kDesignH = 960;
// Mouse is touch 0; fingers count up from here so the two never collide.
constexpr int kFirstFingerId = 1;
}  // namespace

DesktopHost::DesktopHost(const DesktopOptions& options) : m_tOptions(options) { applyAppIdentity(); }

DesktopHost::~DesktopHost() {
    // Textures still cached must not keep names of this context.
    if (m_pRenderer) invalidateAllGLResources();
    // The end of the process: the game and the engine back to their state at
    // load. The mixer closes its audio device before SDL goes.
    nativeShutdown();
    AudioEngine::end();
    setGLContextAvailable(false);
    // open() handed out the bare pointer held by m_pRenderer, so it is withdrawn before the object
    // is deleted below.
    Renderer::setInstance(nullptr);
    m_tSoftWindow.close();  // before its renderer, which draws into the window's pixels
    m_pRenderer.reset();
    m_pContext.reset();
    SDL_Quit();
}

// A failure returns with error filled in and leaves whatever was already started for the
// destructor to close.
bool DesktopHost::open(std::string& error) {
    FileUtils* fu = FileUtils::getInstance();
    if (!m_tOptions.assetsDir.empty()) fu->setAssetRoot(m_tOptions.assetsDir);
    if (!m_tOptions.dataDir.empty()) fu->setWritablePath(m_tOptions.dataDir);

    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    // Without these hints SDL can turn a finger into mouse events and a mouse into finger events,
    // and one press would reach the game as two touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // 540 x 960, shrunk to about 90 % of the display height when the screen is smaller.
    m_iWindowW = kDesignW;
    m_iWindowH = kDesignH;
    SDL_Rect usable;
    // Integer arithmetic: a usable height of 1066 gives 959 and shrinks the window, 1067 gives 960
    // and keeps the full size. At 800 the scale is 800 * 0.9 / 960 = 0.75, a window of 405 x 720.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h * 9 / 10 < kDesignH) {
        float scale = usable.h * 0.9f / kDesignH;
        m_iWindowW = std::max(120, static_cast<int>(kDesignW * scale));
        m_iWindowH = std::max(200, static_cast<int>(kDesignH * scale));
    }
    // The writable path must be set by now, since the probe's cached answer is kept there.
    const RendererDecision choice =
        decideRenderer(m_tOptions.renderer, m_tOptions.rendererSource, fu->getWritablePath());
    log("desktop: drawing with %s: %s", choice.software ? "the software renderer" : "GL", choice.reason.c_str());
    if (choice.software) {
        // Kept apart from error, because a software window that fails to open is not fatal:
        // m_pSoft stays null and GL is tried below. There is no fallback the other way, so a GL
        // failure ends open().
        std::string why;
        if (!openSoftware(why)) log("desktop: %s; drawing with GL instead", why.c_str());
    }
    if (!m_pSoft && !openGL(error)) return false;
    Renderer::setInstance(m_pRenderer.get());
    m_tInput.openControllers();

    // A missing mixer backend does not fail the start; the audio engine just gets no new backend.
    if (m_tOptions.audio) {
        if (auto backend = createSdlMixerBackend()) AudioEngine::getInstance()->setBackend(std::move(backend));
    }
    registerAppScenes();
    return true;
}

bool DesktopHost::openGL(std::string& error) {
    m_pContext.reset(new SdlGLContext());
    if (!m_pContext->open("Bubble Ark", m_iWindowW, m_iWindowH, true, true, error)) return false;
    SDL_GL_SetSwapInterval(1);
    m_pGL = new GLES2Renderer();
    // m_pRenderer owns the object; m_pGL is the same pointer under its GL type, needed for initGL
    // and the presenter.
    m_pRenderer.reset(m_pGL);
    if (!m_pGL->initGL()) {
        error = "the GLES2 renderer could not start on this GL context";
        return false;
    }
    m_tPresenter.attach(m_pContext->window(), m_pGL);
    return true;
}

bool DesktopHost::openSoftware(std::string& error) {
    auto* soft = new SoftwareRenderer();
    m_pRenderer.reset(soft);
    if (!m_tSoftWindow.open("Bubble Ark", m_iWindowW, m_iWindowH, soft, error)) {
        // The window has to let go of the renderer before it is deleted here. SoftwareWindow::open
        // calls its own close() on each failure after taking the pointer, which clears it.
        m_pRenderer.reset();
        return false;
    }
    // Set last, once the window is open, because every choice between the two paths in this class
    // tests m_pSoft.
    m_pSoft = soft;
    return true;
}

void DesktopHost::pixelSize(int& w, int& h) const {
    if (m_pSoft) m_tSoftWindow.pixelSize(w, h);
    else m_pContext->drawableSize(w, h);
}

SDL_Window* DesktopHost::window() const { return m_pSoft ? m_tSoftWindow.window() : m_pContext->window(); }

void DesktopHost::present() {
    if (m_pSoft) m_tSoftWindow.present();
    else m_tPresenter.present();
}

void DesktopHost::onWindowResized() {
    int w = 0, h = 0;
    pixelSize(w, h);
    // Two sizes are kept in step here: window units, in which mouse events arrive, and pixels,
    // which the view draws in. sendTouch needs both to convert a position.
    SDL_GetWindowSize(window(), &m_iWindowW, &m_iWindowH);
    // The window surface is made anew at the new size, holding nothing yet.
    m_tSoftWindow.showAllNextTime();
    // A zero pixel size is not passed on, so the view keeps its last usable frame size.
    if (GLView* view = Director::getInstance()->getOpenGLView(); view && w > 0 && h > 0)
        view->setFrameSize(w, h);
}

int DesktopHost::run(const LaunchOptions& launch) {
    int drawW = 0, drawH = 0;
    pixelSize(drawW, drawH);
    setLaunchOptions(launch);
    nativeInit(drawW, drawH);
    // Reads back the size the window really got, which may differ from the one asked for, before
    // any touch is scaled by it.
    onWindowResized();

    Director* director = Director::getInstance();
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    // BA_FRAME_STATS=N logs, every N frames, the mean and worst work of a frame
    // (update, draw and swap), so a long unattended run shows any growth.
    const char* statsEnv = std::getenv("BA_FRAME_STATS");
    // Text that is not a number gives 0 and negative values are raised to 0; both turn the
    // statistics off.
    const int statsEvery = statsEnv ? std::max(0, std::atoi(statsEnv)) : 0;
    double statsSum = 0.0, statsMax = 0.0;
    while (!m_bQuit && !director->isEnded()) {
        SDL_Event e;
        // In the background nothing is drawn: sleep on the event queue instead of spinning.
        if (m_bBackground && SDL_WaitEventTimeout(&e, 100)) handleEvent(e);
        while (SDL_PollEvent(&e)) handleEvent(e);
        if (m_bQuit) break;
        // Moving the clock on while nothing runs keeps the pause out of the next dt; otherwise the
        // first frame after a minute in the background would step the game by 60 seconds.
        if (m_bBackground || !director->isAnimating()) {
            last = SDL_GetPerformanceCounter();
            continue;
        }
        // m_iFrame counts completed frames, so the first pass asks for the events of frame 0.
        // Passes skipped above do not count, so a script waits while the app is in the background.
        for (const InputEvent& ev : m_tOptions.script.takeEventsForFrame(m_iFrame)) deliverInputEvent(ev);

        Uint64 now = SDL_GetPerformanceCounter();
        // The ticks are subtracted as integers and divided as doubles, so a large counter value
        // costs dt no precision.
        float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
        last = now;
        m_tInput.update(dt);
        // The software renderer must be pointed at the current window surface before the director
        // draws, as a resize may have replaced the old one.
        if (m_pSoft) m_tSoftWindow.prepare();
        director->mainLoop(dt);
        ++m_iFrame;
        // The counter has just gone up: with frames = 3 this is true after the third frame. A
        // budget of 0 means no limit.
        bool lastFrame = m_tOptions.frames > 0 && m_iFrame >= m_tOptions.frames;
        // Taken before present(), while the finished frame can still be read; after a GL swap the
        // back buffer's contents are undefined. A failed screenshot makes the exit code 1.
        if (lastFrame && !m_tOptions.screenshot.empty() && !takeScreenshot()) {
            m_bQuit = true;
            enterBackground();
            return 1;
        }
        // A frame that changed nothing is not shown: no swap, no copy.
        present();
        if (m_iFrame == 1) log("desktop: first frame shown in a %dx%d window", m_iWindowW, m_iWindowH);
        if (lastFrame) {
            enterBackground();
            break;
        }
        // Vsync usually paces us; without it, sleep off what is left of the interval.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
        if (statsEvery > 0) {
            statsSum += spent;
            statsMax = std::max(statsMax, spent);
            // The sum restarts after each report, so dividing by statsEvery gives the mean of just
            // the last N frames.
            if (m_iFrame % statsEvery == 0) {
                log("desktop: frames %d: frame work mean %.3f ms, worst %.3f ms", m_iFrame,
                    statsSum * 1000.0 / statsEvery, statsMax * 1000.0);
                statsSum = statsMax = 0.0;
            }
        }
        // With a 16.7 ms interval and 5 ms spent, 11.7 ms are left and the delay is cut to 11
        // whole milliseconds. Remainders of 2 ms or less are not slept, since a delay may overrun
        // by about that much.
        double left = director->getAnimationInterval() - spent;
        if (left > 0.002) SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }
    // However the loop ended, the app gets its trip to the background before run() returns.
    if (!m_bBackground) enterBackground();
    return 0;
}

bool DesktopHost::takeScreenshot() {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!m_pRenderer->readPixels(w, h, rgba) || !writePng(m_tOptions.screenshot, w, h, rgba)) {
        log("desktop: cannot write the screenshot %s", m_tOptions.screenshot.c_str());
        return false;
    }
    return true;
}

void DesktopHost::enterBackground() {
    // One user action can bring several window events, such as minimised and focus lost; the flag
    // lets the first one through and drops the rest.
    if (m_bBackground) return;
    m_bBackground = true;
    log("desktop: entered background");
    enterAppBackground();
}

void DesktopHost::enterForeground() {
    if (!m_bBackground) return;
    m_bBackground = false;
    log("desktop: will enter foreground");
    enterAppForeground();
}

void DesktopHost::recreateGLContext() {
    if (m_pSoft) {
        // No context to lose: the textures upload again as after a loss, and the
        // kept picture is shown until the next frame is drawn whole.
        log("desktop: re-creating the window surface; the picture is kept");
        invalidateAllGLResources();
        m_tSoftWindow.showAllNextTime();
        int w = 0, h = 0;
        pixelSize(w, h);
        nativeInit(w, h);
        return;
    }
    log("desktop: re-creating the GL context");
    // Done while the old context still exists, because the cached names belong to it and mean
    // nothing in the new one.
    invalidateAllGLResources();
    std::string error;
    if (!m_pContext->recreateContext(error)) {
        // Without a context nothing more can be drawn, so the flag makes run() leave its loop
        // before the next frame.
        log("desktop: cannot re-create the GL context (%s)", error.c_str());
        m_bQuit = true;
        return;
    }
    // The swap interval belongs to the context, so the new one needs it set again, and the
    // presenter must be attached afresh.
    SDL_GL_SetSwapInterval(1);
    m_tPresenter.attach(m_pContext->window(), m_pGL);
    int w = 0, h = 0;
    m_pContext->drawableSize(w, h);
    nativeInit(w, h);
}

// Phases are 0 begin, 1 move, 2 end, and anything else cancel. The position is in window units,
// with the origin at the top left.
void DesktopHost::sendTouch(int phase, int id, float windowX, float windowY) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view || m_iWindowW <= 0 || m_iWindowH <= 0) return;
    // Window coordinates to drawable pixels (they differ on high-density screens).
    Size frame = view->getFrameSize();
    // On a 540-wide window with 1080 pixels across, x = 270 becomes 270 * 1080 / 540 = 540. The
    // check above keeps the divisor from being zero.
    float x = windowX * frame.width / static_cast<float>(m_iWindowW);
    float y = windowY * frame.height / static_cast<float>(m_iWindowH);
    switch (phase) {
        case 0: view->handleTouchesBegin(1, &id, &x, &y); break;
        case 1: view->handleTouchesMove(1, &id, &x, &y); break;
        case 2: view->handleTouchesEnd(1, &id, &x, &y); break;
        default: view->handleTouchesCancel(1, &id, &x, &y); break;
    }
}

// Maps SDL's finger ids to small touch numbers. With allocate false an unknown finger gives -1, so
// a move or release whose press was not seen is dropped.
int DesktopHost::fingerTouchId(long long fingerId, bool allocate) {
    auto it = m_mapFingers.find(fingerId);
    if (it != m_mapFingers.end()) return it->second;
    if (!allocate) return -1;
    int id = kFirstFingerId;
    // Finds the lowest free number: with 1 and 3 in use, the new finger gets 2. The loop ends
    // because the map is finite.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& kv : m_mapFingers)
            if (kv.second == id) taken = true;
        if (!taken) break;
    }
    m_mapFingers[fingerId] = id;
    return id;
}

void DesktopHost::handleEvent(const SDL_Event& e) {
    // Input gets first refusal: the arrows, space and tab are consumed there and do not reach the
    // key cases below.
    if (m_tInput.handle(e)) return;
    switch (e.type) {
        case SDL_QUIT:
            // Closing the window is a trip to the background first: nothing is lost.
            enterBackground();
            m_bQuit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: onWindowResized(); break;
                case SDL_WINDOWEVENT_EXPOSED:
                    if (m_pSoft) m_tSoftWindow.showAllNextTime();
                    else m_tPresenter.showAllNextTime();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST: enterBackground(); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED: enterForeground(); break;
                case SDL_WINDOWEVENT_CLOSE:
                    enterBackground();
                    m_bQuit = true;
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // m_bMouseDown is set by the left button alone, so moves without a press are ignored
            // and a release is sent just for a press that was sent as a begin.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                m_bMouseDown = true;
                sendTouch(0, 0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_bMouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                sendTouch(1, 0, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && m_bMouseDown && e.button.which != SDL_TOUCH_MOUSEID) {
                m_bMouseDown = false;
                sendTouch(2, 0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = fingerTouchId(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            // SDL gives fingers as fractions of the window: 0.5 on a 540-wide window is 270, which
            // sendTouch then scales to pixels like a mouse position.
            float x = e.tfinger.x * static_cast<float>(m_iWindowW);
            float y = e.tfinger.y * static_cast<float>(m_iWindowH);
            sendTouch(e.type == SDL_FINGERDOWN ? 0 : e.type == SDL_FINGERMOTION ? 1 : 2, id, x, y);
            // Freed after the end was sent, so the next finger down can take the number again.
            if (e.type == SDL_FINGERUP) m_mapFingers.erase(static_cast<long long>(e.tfinger.fingerId));
            break;
        }
        case SDL_KEYDOWN: {
            // A held key counts once; its repeats would otherwise send back or menu again and
            // again.
            if (e.key.repeat) break;
            KeypadDispatcher* keys = Director::getInstance()->getKeypadDispatcher();
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_BACKSPACE:
                case SDLK_AC_BACK:
                    if (keys) keys->dispatchKeypadMSG(KEY_BACK);
                    break;
                case SDLK_F1:
                case SDLK_MENU:
                    if (keys) keys->dispatchKeypadMSG(KEY_MENU);
                    break;
                case SDLK_F5: recreateGLContext(); break;
                default: break;
            }
            break;
        }
        case SDL_RENDER_DEVICE_RESET: recreateGLContext(); break;
        default: break;
    }
}
