// Launch, background and foreground handling, the native entry, and the scene registry.
#include "AppDelegate.h"
#include <map>
#include <memory>
#include "GameGlobals.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "engine/render/GLResources.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

std::map<std::string, SceneFactory>& sceneRegistry() {
    static std::map<std::string, SceneFactory> s_registry;
    return s_registry;
}

LaunchOptions& launchOptions() {
    static LaunchOptions s_options;
    return s_options;
}

std::unique_ptr<AppDelegate>& delegateSlot() {
    static std::unique_ptr<AppDelegate> s_delegate;
    return s_delegate;
}

// The host's surface waiting to be attached by the launch handler.
GLView*& pendingView() {
    static GLView* s_view = nullptr;
    return s_view;
}

StateDumpWriter& dumpWriter() {
    static StateDumpWriter s_writer;
    return s_writer;
}

}  // namespace

void setStateDumpWriter(StateDumpWriter writer) { dumpWriter() = std::move(writer); }

bool writeStateDump(const std::string& path) {
    if (!dumpWriter()) {
        log("no state to dump: the running scenes have no state writer (%s not written)", path.c_str());
        return false;
    }
    return dumpWriter()(path);
}

void registerSceneFactory(const std::string& name, SceneFactory factory) {
    sceneRegistry()[name] = std::move(factory);
}

bool hasSceneFactory(const std::string& name) { return sceneRegistry().count(name) > 0; }

std::vector<std::string> registeredSceneNames() {
    std::vector<std::string> names;
    for (const auto& kv : sceneRegistry()) names.push_back(kv.first);
    return names;
}

Scene* createSceneByName(const std::string& name, const LaunchOptions& options) {
    auto it = sceneRegistry().find(name);
    if (it == sceneRegistry().end() || !it->second) {
        log("scene \"%s\" does not exist", name.c_str());
        return nullptr;
    }
    Scene* scene = it->second(options);
    if (!scene) log("scene \"%s\" could not be created", name.c_str());
    return scene;
}

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::setLaunchOptions(const LaunchOptions& options) { launchOptions() = options; }
const LaunchOptions& AppDelegate::getLaunchOptions() { return launchOptions(); }

std::string AppDelegate::firstSceneName() {
    if (!launchOptions().scene.empty()) return launchOptions().scene;
    // The logo scene is the real first screen; until the screens before the
    // gameplay exist, the first one that does is started instead.
    for (const char* name : {"logo", "game", "showcase"})
        if (hasSceneFactory(name)) return name;
    return "showcase";
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    if (GLView* view = pendingView()) {
        director->setOpenGLView(view);
        view->release();
        pendingView() = nullptr;
    }
    if (GLView* view = director->getOpenGLView())
        view->setDesignResolutionSize(540, 960, ResolutionPolicy::EXACT_FIT);
    director->setAnimationInterval(1.0 / 60);

    std::string name = firstSceneName();
    Scene* scene = createSceneByName(name, launchOptions());
    if (!scene) {
        // An empty stage keeps the host loop alive and its input working.
        scene = Scene::create();
    }
    director->runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    if (g_bAllowedMusic) AudioEngine::getInstance()->pauseBackgroundMusic();
    if (g_bAllowedVoice) AudioEngine::getInstance()->stopAllEffects();
    saveUserDataOnEnterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    if (g_bAllowedMusic) AudioEngine::getInstance()->resumeBackgroundMusic();
}

void saveUserDataOnEnterBackground() {
    // The user data store (database "UserData.db") arrives with the persistence
    // step; until then the counters stay in memory only.
}

void nativeInit(int width, int height) {
    Director* director = Director::getInstance();
    if (director->getOpenGLView()) {
        // A re-created surface: every GL object of the old context is gone.
        if (Renderer::getInstance()) reloadAllGLResources();
        NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
        director->setGLDefaultValues();
        return;
    }
    GLView* view = GLView::create(width, height);
    view->retain();
    if (pendingView()) pendingView()->release();
    pendingView() = view;
    startApplication();
}

void startApplication() {
    delegateSlot().reset(new AppDelegate());
    delegateSlot()->applicationDidFinishLaunching();
}

void nativeShutdown() {
    Director::purge();
    if (pendingView()) {
        pendingView()->release();
        pendingView() = nullptr;
    }
    delegateSlot().reset();
}

AppDelegate* getAppDelegate() { return delegateSlot().get(); }
