// The windowless host: a virtual clock of exactly 1/60 s per frame, input from
// calls or a script, and drawing either into nothing or, when screenshots are
// wanted, into an offscreen GLES2 context. Tests drive the whole game through it.
#pragma once
#include <memory>
#include <string>
#include "common/InputScript.h"
#include "common/RendererChoice.h"
#include "common/SceneRegistry.h"
// A headless run ends in a screenshot or in writeStateDump.
#include "common/StateDump.h"

namespace engine {
class Renderer;
class NullRenderer;
class Scene;
}
class SdlGLContext;

struct HeadlessOptions {
    std::string assetsDir;   // empty: keep the file utilities' asset root
    std::string dataDir;     // writable directory; empty: keep the current one
    bool withGL = false;     // pictures drawn (needed for screenshots): offscreen GLES2 or the CPU
    // Which renderer draws them: Software is the CPU one, GL the offscreen GLES2
    // one; Auto takes BA_RENDERER when it names one, otherwise GL (so a whole
    // test run can be drawn by either).
    RendererChoice renderer = RendererChoice::Auto;
    int width = 540, height = 960;  // surface size in pixels
    // Virtual seconds per frame; values outside (0, 1/20] fall back to 1/60
    // (the director never advances more than 1/20 s in one frame anyway).
    float frameInterval = 1.0f / 60.0f;
};

class HeadlessHost {
public:
    // Applies the application's identity first and registers the application's
    // scenes (registerAppScenes); demo scenes are the caller's to register.
    explicit HeadlessHost(const HeadlessOptions& options = HeadlessOptions());
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // True when frames are drawn into pixels: the offscreen GL context works or
    // the software renderer draws (false also when no pictures were asked for).
    bool hasGL() const { return m_bGL; }
    // The renderer in use: GLES2 or the software one with pictures, otherwise a NullRenderer.
    engine::Renderer* renderer() const { return m_pRenderer.get(); }
    engine::NullRenderer* nullRenderer() const;

    // Runs the application delegate's launch (design resolution, 60 fps, the
    // first scene named by the options, from the scene registry). Tests that
    // build their own scene skip this and call runScene instead.
    void launch(const LaunchOptions& options = LaunchOptions());
    // Runs (or replaces, when one runs already) the director's scene.
    void runScene(engine::Scene* scene);

    // Advances n frames of frameInterval (1/60 s unless asked otherwise) each; scripted events of a frame are delivered
    // just before it runs. Stops early once the director has ended.
    void step(int frames = 1);
    unsigned int frame() const { return m_uFrame; }
    float frameInterval() const { return m_tOptions.frameInterval; }
    // Changes the frame interval from the next frame on (same bounds as the option).
    void setFrameInterval(float seconds);
    // Virtual seconds since the host started: frames times the frame interval.
    double virtualSeconds() const { return m_uFrame * static_cast<double>(m_tOptions.frameInterval); }
    bool isEnded() const;

    // Touches at design coordinates (origin bottom left, y up).
    void touchDown(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchUp(float x, float y, int id = 0);
    void touchCancel(float x, float y, int id = 0);
    void pressBack();
    void pressMenu();

    void setInputScript(const InputScript& script) { m_tScript = script; }

    // PNG of the last drawn frame; false (and a log line) without GL.
    bool screenshot(const std::string& path);

    // Life cycle as a phone would send it; the settings store is flushed on the
    // way out as the desktop host does.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return m_bBackground; }
    // Drops the GL context and makes a new one, then runs the native entry again
    // (the re-created surface path). Without GL only the engine side runs.
    void recreateSurface();

private:
    HeadlessOptions m_tOptions;
    std::unique_ptr<SdlGLContext> m_pContext;
    std::unique_ptr<engine::Renderer> m_pRenderer;
    InputScript m_tScript;
    unsigned int m_uFrame = 0;
    bool m_bGL = false;
    bool m_bLaunched = false;
    bool m_bBackground = false;
};
