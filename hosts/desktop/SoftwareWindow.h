// The desktop window of the software renderer: no GL context in the process.
// The renderer's picture is copied into SDL's window surface (shared memory
// under X11) rectangle by rectangle, only where the frame changed, and those
// rectangles alone are sent to the screen. A surface in another pixel format
// than the renderer's gets the rectangles converted on the way.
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
    // After a frame: shows what it changed (nothing for a frame not drawn).
    void present();
    // The window was uncovered, resized or re-created: its surface may hold
    // nothing of the picture, so all of it goes to the screen next time.
    void showAllNextTime() { m_bShowAll = true; }

private:
    bool copyRect(SDL_Surface* surface, int x, int y, int w, int h);

    SDL_Window* m_pWindow = nullptr;
    engine::SoftwareRenderer* m_pRenderer = nullptr;
    SDL_Surface* m_pSource = nullptr;  // the renderer's picture seen as an SDL surface
    bool m_bShowAll = true;
    bool m_bVideoInit = false;
    unsigned int m_uLoggedFormat = 0;
};
