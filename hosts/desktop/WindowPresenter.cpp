// Presenting frames by copied rectangles (GLX) or by swapping the buffer.
#include "desktop/WindowPresenter.h"
#include <SDL.h>
#include <SDL_syswm.h>
#include <cstring>
#include "engine/Log.h"
#include "engine/render/GLES2Renderer.h"

void WindowPresenter::attach(SDL_Window* window, engine::GLES2Renderer* renderer) {
    m_pWindow = window;
    m_pRenderer = renderer;
    m_pfnCopySubBuffer = nullptr;
    m_bShowAll = true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const char* driver = SDL_GetCurrentVideoDriver();
    // Only a GLX context has GLX drawables: an EGL one (Wayland, or X11 through
    // EGL) answers the query for the GLX call with a context of its own or none.
    using GetCurrentContextFn = void* (*)();
    auto glxCurrent = reinterpret_cast<GetCurrentContextFn>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    if (window && driver && std::strcmp(driver, "x11") == 0 && glxCurrent && glxCurrent() &&
        SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        m_pfnCopySubBuffer = reinterpret_cast<CopySubBufferFn>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
        m_pDisplay = info.info.x11.display;
        m_uDrawable = info.info.x11.window;
    }
    if (renderer) {
        renderer->setWindowKeepsPicture(m_pfnCopySubBuffer != nullptr);
        renderer->setShowsOnlyDrawnFrames(true);  // present() swaps only drawn frames
    }
    engine::log("desktop: frames shown by %s", m_pfnCopySubBuffer ? "copying changed rectangles" : "swapping buffers");
}

void WindowPresenter::showAllNextTime() {
    m_bShowAll = true;
    // A swapped buffer holds nothing to show again: the next frame is drawn whole.
    if (!m_pfnCopySubBuffer && m_pRenderer) m_pRenderer->invalidateFrame();
}

void WindowPresenter::present() {
    if (!m_pWindow || !m_pRenderer) return;
    if (!m_pfnCopySubBuffer) {
        if (m_pRenderer->wasFrameDrawn()) SDL_GL_SwapWindow(m_pWindow);
        m_bShowAll = false;
        return;
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_pWindow, &w, &h);
    if (m_bShowAll) {
        m_pfnCopySubBuffer(m_pDisplay, m_uDrawable, 0, 0, w, h);
        m_bShowAll = false;
        return;
    }
    for (const engine::PixelRect& r : m_pRenderer->getDamage())
        m_pfnCopySubBuffer(m_pDisplay, m_uDrawable, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
}
