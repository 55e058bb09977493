// Presenting the software renderer's picture through SDL's window surface.
#include "desktop/SoftwareWindow.h"
#include <SDL.h>
#include <algorithm>
#include <cstring>
#include "engine/Log.h"
#include "engine/render/software/SoftwareRenderer.h"

SoftwareWindow::~SoftwareWindow() { close(); }

bool SoftwareWindow::open(const char* title, int width, int height, engine::SoftwareRenderer* renderer,
                          std::string& error) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    m_bVideoInit = true;
    m_pRenderer = renderer;
    // SDL would otherwise back the window surface with a GL texture, loading the
    // very GL driver this path exists to keep out of the process.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_pWindow = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!m_pWindow) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(m_pWindow);
    if (!surface) {
        error = std::string("the window has no surface to draw into: ") + SDL_GetError();
        close();
        return false;
    }
    // One pixel through the conversion the frames will take: a format SDL cannot
    // convert to is found now, while the host can still choose GL instead.
    uint32_t probe = 0xff336699u;
    SDL_Surface* one = SDL_CreateRGBSurfaceWithFormatFrom(&probe, 1, 1, 32, 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect r{0, 0, 1, 1};
    const bool converts = one && SDL_BlitSurface(one, &r, surface, &r) == 0;
    if (one) SDL_FreeSurface(one);
    if (!converts) {
        error = std::string("the window surface's pixel format ") + SDL_GetPixelFormatName(surface->format->format) +
                " takes no converted pictures";
        close();
        return false;
    }
    engine::log("desktop: frames %s the window surface, only changed rectangles shown (%s)",
                takesWords(surface) ? "drawn straight into" : "converted into",
                SDL_GetPixelFormatName(surface->format->format));
    m_bShowAll = true;
    return true;
}

void SoftwareWindow::close() {
    if (m_pRenderer) m_pRenderer->setTarget(nullptr, 0, 0, 0);  // the surface goes with the window
    m_pRenderer = nullptr;  // the host may delete it next
    if (m_pSource) SDL_FreeSurface(m_pSource);
    m_pSource = nullptr;
    if (m_pWindow) SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
    if (m_bVideoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_bVideoInit = false;
}

void SoftwareWindow::pixelSize(int& w, int& h) const {
    w = h = 0;
    if (!m_pWindow) return;
    SDL_GetWindowSizeInPixels(m_pWindow, &w, &h);
}

// 32-bit surfaces whose low three bytes are red, green and blue take the
// renderer's words as they are.
bool SoftwareWindow::takesWords(const SDL_Surface* surface) {
    const uint32_t fmt = surface->format->format;
    return (fmt == SDL_PIXELFORMAT_ARGB8888 || fmt == SDL_PIXELFORMAT_RGB888) && surface->pitch % 4 == 0;
}

void SoftwareWindow::prepare() {
    if (!m_pWindow || !m_pRenderer) return;
    // Asked again every frame: after a resize SDL makes a new surface and frees
    // the old one, which must then no longer be drawn into.
    SDL_Surface* surface = SDL_GetWindowSurface(m_pWindow);
    if (surface && takesWords(surface) && !SDL_MUSTLOCK(surface))
        m_pRenderer->setTarget(static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4);
    else
        m_pRenderer->setTarget(nullptr, 0, 0, 0);
}

// One rectangle of the picture (rows top first) into the surface: rows copied
// when the formats agree, converted by SDL otherwise.
bool SoftwareWindow::copyRect(SDL_Surface* surface, int x, int y, int w, int h) {
    const uint32_t fmt = surface->format->format;
    if (m_pRenderer->pixels() == surface->pixels) return true;  // drawn there already
    if (takesWords(surface)) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
        const uint32_t* src = m_pRenderer->pixels();
        for (int row = y; row < y + h; ++row)
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + (size_t)row * surface->pitch + (size_t)x * 4,
                        src + (size_t)row * m_pRenderer->stride() + x, (size_t)w * 4);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        return true;
    }
    if ((m_uLoggedFormat != fmt)) {
        m_uLoggedFormat = fmt;
        engine::log("desktop: the window surface is %s; changed rectangles are converted to it",
                    SDL_GetPixelFormatName(fmt));
    }
    if (!m_pSource || m_pSource->pixels != m_pRenderer->pixels() || m_pSource->w != m_pRenderer->width() ||
        m_pSource->h != m_pRenderer->height()) {
        if (m_pSource) SDL_FreeSurface(m_pSource);
        m_pSource = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(m_pRenderer->pixels()),
                                                       m_pRenderer->width(), m_pRenderer->height(), 32,
                                                       m_pRenderer->stride() * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!m_pSource) return false;
        SDL_SetSurfaceBlendMode(m_pSource, SDL_BLENDMODE_NONE);
    }
    SDL_Rect r{x, y, w, h};
    SDL_Rect d = r;
    return SDL_BlitSurface(m_pSource, &r, surface, &d) == 0;
}

void SoftwareWindow::present() {
    if (!m_pWindow || !m_pRenderer || !m_pRenderer->pixels()) return;
    if (!m_bShowAll && !m_pRenderer->wasFrameDrawn()) return;
    SDL_Surface* surface = SDL_GetWindowSurface(m_pWindow);
    if (!surface) return;
    if (m_pRenderer->drawsIntoTarget() && m_pRenderer->pixels() != surface->pixels) {
        // SDL made a new surface since this frame began: the frame went into
        // memory now freed. Nothing of it is read; the next one is drawn whole.
        m_pRenderer->setTarget(nullptr, 0, 0, 0);
        m_bShowAll = true;
        return;
    }
    const int pw = m_pRenderer->width(), ph = m_pRenderer->height();
    const int w = std::min(pw, surface->w), h = std::min(ph, surface->h);
    std::vector<SDL_Rect> rects;
    if (m_bShowAll || pw != surface->w || ph != surface->h) {
        rects.push_back(SDL_Rect{0, 0, w, h});
    } else {
        // Damage is in window pixels with the origin bottom left.
        for (const engine::PixelRect& r : m_pRenderer->getDamage())
            rects.push_back(SDL_Rect{r.x0, ph - r.y1, r.x1 - r.x0, r.y1 - r.y0});
    }
    for (const SDL_Rect& r : rects)
        if (r.w > 0 && r.h > 0 && !copyRect(surface, r.x, r.y, r.w, r.h)) return;
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(m_pWindow, rects.data(), (int)rects.size());
    m_bShowAll = pw != surface->w || ph != surface->h;
}
