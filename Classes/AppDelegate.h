// The game's application delegate: launch (display settings and the first
// scene) and the trips to the background and back. The host layer tells it
// which scene to start with and where the screens it opens by name come from;
// it knows no host itself.
#pragma once
#include <functional>
#include <string>
#include "engine/Director.h"

namespace engine {
class Scene;
}

class AppDelegate : public engine::Application {
public:
    using SceneMaker = std::function<engine::Scene*()>;
    using SceneSource = std::function<engine::Scene*(const std::string& name)>;

    // view: the host's surface, attached to the director at launch (nullptr: the
    // director keeps the view it has).
    explicit AppDelegate(engine::GLView* view = nullptr);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The launch's first scene. Without a factory the game's own first scene runs
    // (the logo scene); a factory that gives nothing leaves an empty stage.
    static void setFirstSceneFactory(SceneMaker factory);
    // Where screens the game names come from (level selection from the back key).
    static void setSceneSource(SceneSource source);
    // nullptr (and a log line) when the source has no such screen or there is no source.
    static engine::Scene* createScene(const std::string& name);

private:
    engine::GLView* m_pView = nullptr;  // retained until the launch attaches it
};

// Writes the coins, props and equipment flags to the user database on every trip
// to the background.
void saveUserDataOnEnterBackground();
