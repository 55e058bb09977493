// The desktop host: an SDL2 window (540 x 960 scaled to fit the screen,
// resizable, the design area stretched to the window), GLES2, SDL2_mixer sound,
// mouse and fingers as touches, keys as back/menu, and window events as the
// app's trips to the background and back.
#pragma once
#include <map>
#include <memory>
#include <string>
#include "common/InputScript.h"
#include "common/RendererChoice.h"
#include "common/SceneRegistry.h"
#include "desktop/DesktopInput.h"
#include "desktop/SoftwareWindow.h"
#include "desktop/WindowPresenter.h"

class SdlGLContext;
struct SDL_Window;
namespace engine {
class GLES2Renderer;
class Renderer;
class SoftwareRenderer;
}

struct DesktopOptions {
    std::string assetsDir, dataDir;
    int frames = 0;              // > 0: quit after that many frames
    std::string screenshot;      // taken after the last frame
    InputScript script;          // scripted input on top of the real one
    bool audio = true;           // false: the null audio backend
    RendererChoice renderer = RendererChoice::Auto;
    std::string rendererSource;  // where an explicit choice came from, for the log
};

class DesktopHost {
public:
    explicit DesktopHost(const DesktopOptions& options);
    ~DesktopHost();

    // Opens the window and the context and registers the application's scenes;
    // false + message when it cannot.
    bool open(std::string& error);
    // Launches the app and runs until the window closes, the director ends or the
    // frame budget is spent. Returns the process exit code.
    int run(const LaunchOptions& launch);

    // Destroys the GL context and makes a new one, then runs the native entry
    // again so textures and shaders are rebuilt (F5, or a device reset event).
    void recreateGLContext();

private:
    void handleEvent(const union SDL_Event& e);
    void enterBackground();
    void enterForeground();
    void onWindowResized();
    void sendTouch(int phase, int id, float windowX, float windowY);
    int fingerTouchId(long long fingerId, bool allocate);
    bool takeScreenshot();
    bool openGL(std::string& error);
    bool openSoftware(std::string& error);
    void pixelSize(int& w, int& h) const;
    SDL_Window* window() const;
    void present();

    DesktopOptions m_tOptions;
    std::unique_ptr<SdlGLContext> m_pContext;
    std::unique_ptr<engine::Renderer> m_pRenderer;
    engine::GLES2Renderer* m_pGL = nullptr;        // the renderer, when it is GL
    engine::SoftwareRenderer* m_pSoft = nullptr;   // the renderer, when it is the CPU's
    WindowPresenter m_tPresenter;
    SoftwareWindow m_tSoftWindow;
    DesktopInput m_tInput;
    std::map<long long, int> m_mapFingers;
    bool m_bMouseDown = false;
    bool m_bBackground = false;
    bool m_bQuit = false;
    int m_iWindowW = 540, m_iWindowH = 960;
    int m_iFrame = 0;
};
