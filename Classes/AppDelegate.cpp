// Launch, background and foreground handling of the game.
#include "AppDelegate.h"
#include "GameGlobals.h"
#include "LogoLayer.h"
#include "UserData.h"
#include "XmlManager.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

constexpr float kDesignWidth = 540, kDesignHeight = 960;

AppDelegate::SceneMaker& firstSceneFactory() {
    static AppDelegate::SceneMaker s_factory;
    return s_factory;
}

AppDelegate::SceneSource& sceneSource() {
    static AppDelegate::SceneSource s_source;
    return s_source;
}

// The game starts on the logo, which loads the sheets and the user data and
// hands over to the title screen.
Scene* createOwnFirstScene() { return LogoLayer::scene(); }

}  // namespace

AppDelegate::AppDelegate(GLView* view) : m_pView(view) {
    if (m_pView) m_pView->retain();
}

AppDelegate::~AppDelegate() {
    if (m_pView) m_pView->release();
}

void AppDelegate::setFirstSceneFactory(SceneMaker factory) { firstSceneFactory() = std::move(factory); }
void AppDelegate::setSceneSource(SceneSource source) { sceneSource() = std::move(source); }

Scene* AppDelegate::createScene(const std::string& name) {
    if (!sceneSource()) {
        log("scene \"%s\" does not exist", name.c_str());
        return nullptr;
    }
    return sceneSource()(name);
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    if (m_pView) {
        director->setOpenGLView(m_pView);
        m_pView->release();
        m_pView = nullptr;
    }
    if (GLView* view = director->getOpenGLView())
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::EXACT_FIT);
    director->setAnimationInterval(1.0 / 60);
    // A process killed between a win's two saves left a story total behind.
    XmlManager::shareXmlManager()->reconcileStoryStars();

    Scene* scene = firstSceneFactory() ? firstSceneFactory()() : createOwnFirstScene();
    // An empty stage keeps the host loop alive and its input working.
    if (!scene) scene = Scene::create();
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
    // A phone may end a process in the background without another word, so what
    // the player has earned or used goes to the database on every trip there.
    saveUserData(USERDATA_SAVE_BACKGROUND);
}
