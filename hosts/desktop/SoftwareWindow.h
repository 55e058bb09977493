// The desktop window of the software renderer: no GL context in the process.
// The renderer draws straight into SDL's window surface (shared memory under
// X11) and only the rectangles the frame changed are sent to the screen. A
// surface in another pixel format than the renderer's gets those rectangles
// copied from the renderer's own picture and converted on the way.
#pragma once
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Surface;
namespace engine {
class SoftwareRenderer;
}

class SoftwareWindow {
public:
    SoftwareWindow() = default;
    ~SoftwareWindow();
    SoftwareWindow(const SoftwareWindow&) = delete;
    SoftwareWindow& operator=(const SoftwareWindow&) = delete;

    // Opens the window and checks that its surface takes the renderer's
    // pictures; false + error when not (the host then draws with GL).
    bool open(const char* title, int width, int height, engine::SoftwareRenderer* renderer, std::string& error);
    void close();
    SDL_Window* window() const { return m_pWindow; }
    // The surface's size in pixels (the picture is drawn at this size).
    void pixelSize(int& w, int& h) const;
    // Before a frame: the renderer draws straight into the window's surface
    // when its pixels take the renderer's words, so showing copies nothing.
    void prepare();
    // After a frame: shows what it changed (nothing for a frame not drawn).
    void present();
    // The window was uncovered, resized or re-created: its surface may hold
    // nothing of the picture, so all of it goes to the screen next time.
    void showAllNextTime() { m_bShowAll = true; }

private:
    bool copyRect(SDL_Surface* surface, int x, int y, int w, int h);
    static bool takesWords(const SDL_Surface* surface);

    SDL_Window* m_pWindow = nullptr;
    engine::SoftwareRenderer* m_pRenderer = nullptr;
    SDL_Surface* m_pSource = nullptr;  // the renderer's picture seen as an SDL surface
    bool m_bShowAll = true;
    bool m_bVideoInit = false;
    unsigned int m_uLoggedFormat = 0;
};
