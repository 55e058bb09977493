// The director: runs and replaces scenes, owns the frame loop's order
// (actions, update selectors, interval selectors, draw, pool drain), the design
// resolution and the frame dt. Hosts call mainLoop() once per frame.
#pragma once
#include <functional>
#include <map>
#include <vector>
#include "Ref.h"
#include "Types.h"

namespace engine {

class Scene;
class Scheduler;
class ActionManager;
class TouchDispatcher;
class KeypadDispatcher;
class Renderer;

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL };

// What a host needs of its window: the frame size in pixels; the director maps
// touches and the viewport through it.
class Touch;

class GLView : public Ref {
public:
    static GLView* create(int frameWidth, int frameHeight);
    ~GLView() override;
    void setFrameSize(int width, int height);
    Size getFrameSize() const { return m_obFrameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return m_obDesignSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_ePolicy; }
    Vec2 getVisibleOrigin() const;
    Size getVisibleSize() const;
    // Window pixels (origin top left, y down) to design units (origin bottom left).
    Vec2 screenToDesign(float screenX, float screenY) const;
    // Viewport rectangle in window pixels (origin bottom left) for GL.
    Rect getViewport() const;
    float getScaleX() const;
    float getScaleY() const;

    // Raw touch entry points used by hosts; ids are the platform's pointer ids.
    void handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int num, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int num, const int ids[], const float xs[], const float ys[]);

private:
    Size m_obFrameSize;
    Size m_obDesignSize;
    ResolutionPolicy m_ePolicy = ResolutionPolicy::EXACT_FIT;
    std::map<int, Touch*> m_mapTouches;  // fingers down, by platform id (retained)
};

class Director {
public:
    static Director* getInstance();
    static Director* sharedDirector() { return getInstance(); }
    // Destroys the singleton's scenes and state (tests call it between cases).
    static void purge();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return m_pGLView; }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return m_pRunningScene; }
    // Quits at the end of the current frame; hosts then leave their loop.
    void end();
    bool isEnded() const { return m_bEnded; }

    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return !m_bInvalid; }
    void pause();
    void resume();
    bool isPaused() const { return m_bPaused; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_dAnimationInterval; }

    // One frame: dt (held at most 1/20 s), scheduler tick, draw, pool drain.
    void mainLoop(float dt);
    void drawScene();
    float getDeltaTime() const { return m_fDeltaTime; }
    unsigned int getTotalFrames() const { return m_uTotalFrames; }

    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Vec2 convertToGL(const Vec2& screenPoint) const;

    Scheduler* getScheduler() const { return m_pScheduler; }
    ActionManager* getActionManager() const { return m_pActionManager; }
    TouchDispatcher* getTouchDispatcher() const { return m_pTouchDispatcher; }
    KeypadDispatcher* getKeypadDispatcher() const { return m_pKeypadDispatcher; }

    void setClearColor(const Color4F& color) { m_tClearColor = color; }
    // Called by the host after a new GL context: reset state, redraw next frame.
    void setGLDefaultValues();

    // True when the scene being left is cleaned up as well (replaceScene,
    // popScene); false after pushScene, which keeps it for a later pop.
    // Touches are dropped while a transition runs (TouchDispatcher::isDispatchEvents).
    bool isSendCleanupToScene() const { return m_bSendCleanupToScene; }

private:
    Director();
    ~Director();
    void setNextScene();

    GLView* m_pGLView = nullptr;
    Scene* m_pRunningScene = nullptr;
    Scene* m_pNextScene = nullptr;
    std::vector<Scene*> m_vSceneStack;
    bool m_bSendCleanupToScene = false;
    bool m_bEnded = false, m_bInvalid = false, m_bPaused = false;
    double m_dAnimationInterval = 1.0 / 60.0;
    float m_fDeltaTime = 0.f;
    unsigned int m_uTotalFrames = 0;
    Color4F m_tClearColor{0.f, 0.f, 0.f, 1.f};
    Scheduler* m_pScheduler = nullptr;
    ActionManager* m_pActionManager = nullptr;
    TouchDispatcher* m_pTouchDispatcher = nullptr;
    KeypadDispatcher* m_pKeypadDispatcher = nullptr;
};

// The application object every host drives: it receives the life-cycle calls.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

private:
    static Application* s_pInstance;
};

}  // namespace engine
