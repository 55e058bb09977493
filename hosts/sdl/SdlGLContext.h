// An SDL window with a GLES2 context, shared by the desktop host (a real window)
// and the headless host (a hidden window on the offscreen video driver).
#pragma once
#include <string>

struct SDL_Window;

class SdlGLContext {
public:
    SdlGLContext() = default;
    ~SdlGLContext();
    SdlGLContext(const SdlGLContext&) = delete;
    SdlGLContext& operator=(const SdlGLContext&) = delete;

    // Initialises SDL video, opens the window and makes a GLES 2.0 context
    // current (falling back to whatever GL the driver gives when ES is refused).
    // False + error on failure; everything created so far is released again.
    bool open(const char* title, int width, int height, bool visible, bool resizable,
              std::string& error);
    void close();

    // Drops the context and makes a fresh one on the same window (the surface
    // re-creation path is then run by the caller).
    bool recreateContext(std::string& error);

    SDL_Window* window() const { return m_pWindow; }
    bool isOpen() const { return m_pContext != nullptr; }
    void drawableSize(int& w, int& h) const;
    void swap();

private:
    bool makeContext(std::string& error);

    SDL_Window* m_pWindow = nullptr;
    void* m_pContext = nullptr;
    bool m_bVideoInit = false;
    bool m_bLeakCheckPaused = false;
};
