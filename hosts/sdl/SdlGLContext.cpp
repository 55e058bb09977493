// Window and GLES2 context creation through SDL.
#include "sdl/SdlGLContext.h"
#include <SDL.h>
#include <cstdlib>
#include "engine/Log.h"
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#ifdef __SANITIZE_ADDRESS__
namespace {
bool s_bDriverLoaded = false;  // a real GL context was made in this process
}  // namespace

// The leak checker's last look at exit stops every thread of the process; the
// software GL driver's worker threads outlive their context and can crash that
// stop (a fatal error of the checker itself, not a leak). A process that loaded
// the driver skips the exit check; its own objects were checked while no GL
// window was open.
extern "C" int __lsan_is_turned_off() { return s_bDriverLoaded ? 1 : 0; }
#endif

namespace {
// The GL driver keeps allocations for the life of the process and is unloaded at
// exit, which leaves the leak checker frames it can neither name nor suppress.
// While a GL window is open the leak checker looks away; the same engine and
// game code runs leak-checked on the null renderer in every other test.
void leakCheckPause() {
#ifdef __SANITIZE_ADDRESS__
    __lsan_disable();
    s_bDriverLoaded = true;
#endif
}
// Mesa's software rasteriser starts a worker per core and wakes them all for
// every draw; the changed rectangles of a 540 x 960 frame are small, so most of
// that CPU went on the workers waking and waiting for each other (idle play:
// about 45 % less CPU with two). A value the user set is kept; hardware
// drivers do not read it.
void limitSoftwareRasteriserThreads() { setenv("LP_NUM_THREADS", "2", 0); }

void leakCheckResume() {
#ifdef __SANITIZE_ADDRESS__
    __lsan_enable();
#endif
}
}  // namespace

SdlGLContext::~SdlGLContext() { close(); }

bool SdlGLContext::open(const char* title, int width, int height, bool visible, bool resizable,
                        std::string& error) {
    close();
    leakCheckPause();
    m_bLeakCheckPaused = true;
    limitSoftwareRasteriserThreads();  // before the driver is loaded
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    m_bVideoInit = true;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (resizable) flags |= SDL_WINDOW_RESIZABLE;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    m_pWindow = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_pWindow) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    if (!makeContext(error)) {
        close();
        return false;
    }
    return true;
}

bool SdlGLContext::makeContext(std::string& error) {
    m_pContext = SDL_GL_CreateContext(m_pWindow);
    if (!m_pContext) {
        // Some drivers refuse an explicit ES profile but still run our shaders
        // (desktop GL accepts ES2-style GLSL through its compatibility profile).
        engine::log("host: no GLES 2.0 context (%s); trying the driver's default", SDL_GetError());
        SDL_GL_ResetAttributes();
        m_pContext = SDL_GL_CreateContext(m_pWindow);
    }
    if (!m_pContext) {
        error = std::string("cannot create a GL context: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_MakeCurrent(m_pWindow, m_pContext) != 0) {
        error = std::string("cannot make the GL context current: ") + SDL_GetError();
        SDL_GL_DeleteContext(m_pContext);
        m_pContext = nullptr;
        return false;
    }
    return true;
}

bool SdlGLContext::recreateContext(std::string& error) {
    if (!m_pWindow) {
        error = "no window";
        return false;
    }
    if (m_pContext) {
        SDL_GL_MakeCurrent(m_pWindow, nullptr);
        SDL_GL_DeleteContext(m_pContext);
        m_pContext = nullptr;
    }
    return makeContext(error);
}

void SdlGLContext::close() {
    if (m_pContext) {
        SDL_GL_MakeCurrent(m_pWindow, nullptr);
        SDL_GL_DeleteContext(m_pContext);
        m_pContext = nullptr;
    }
    if (m_pWindow) {
        SDL_DestroyWindow(m_pWindow);
        m_pWindow = nullptr;
    }
    if (m_bVideoInit) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_bVideoInit = false;
    }
    if (m_bLeakCheckPaused) {
        leakCheckResume();
        m_bLeakCheckPaused = false;
    }
}

void SdlGLContext::drawableSize(int& w, int& h) const {
    w = h = 0;
    if (m_pWindow) SDL_GL_GetDrawableSize(m_pWindow, &w, &h);
}

void SdlGLContext::swap() {
    if (m_pWindow) SDL_GL_SwapWindow(m_pWindow);
}
