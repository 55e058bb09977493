// Showing a drawn frame in the desktop window. Where the window system can
// copy rectangles of the back buffer to the screen (GLX with
// GLX_MESA_copy_sub_buffer), the buffer is never swapped: it keeps every
// frame's picture, the renderer draws only what changed straight into it, and
// only those rectangles travel to the screen. Elsewhere the buffer is swapped
// whole. A frame that changed nothing is not shown at all.
#pragma once
#include <vector>

struct SDL_Window;
namespace engine {
class GLES2Renderer;
struct PixelRect;
}

class WindowPresenter {
public:
    // Looks at the window system of the window's current context and tells the
    // renderer whether the window keeps its picture.
    void attach(SDL_Window* window, engine::GLES2Renderer* renderer);
    // After a frame: shows what it changed (nothing for a frame not drawn).
    void present();
    // The window was uncovered or its content lost: show all of it next time.
    void showAllNextTime();
    bool copiesRectangles() const { return m_pfnCopySubBuffer != nullptr; }

private:
    using CopySubBufferFn = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
    SDL_Window* m_pWindow = nullptr;
    engine::GLES2Renderer* m_pRenderer = nullptr;
    CopySubBufferFn m_pfnCopySubBuffer = nullptr;
    void* m_pDisplay = nullptr;
    unsigned long m_uDrawable = 0;
    bool m_bShowAll = true;
};
