// The application's scenes reach the registry by explicit calls: the first
// scene a launch runs, the screens the game opens by name, the state dump, and
// the game's events to the host through the native event sink.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "AppDelegate.h"
#include "GameLayer.h"
#include "GameReset.h"
#include "HostTestUtil.h"
#include "LevelLayer.h"
#include "LogoLayer.h"
#include "NativeEventSink.h"
#include "RoomLayer.h"
#include "StartLayer.h"
#include "XmlManager.h"
#include "common/AppScenes.h"
#include "common/NativeEntry.h"
#include "common/StateDump.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "headless/HeadlessHost.h"

using namespace engine;

namespace {

class AppScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetApplication();
        options.assetsDir = BA_TEST_ASSETS;
        options.dataDir = dir / "data";
    }
    void TearDown() override {
        registerSceneFactory("probe", SceneFactory());
        setLaunchOptions(LaunchOptions());
        resetApplication();
    }
    TempDir dir;
    HeadlessOptions options;
};

bool gameplayRuns() { return GameLayer::findIn(Director::getInstance()->getRunningScene()) != nullptr; }

template <class T>
bool layerRuns() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    for (Node* child : scene->getChildren())
        if (dynamic_cast<T*>(child)) return true;
    return false;
}

TEST_F(AppScenesTest, LaunchRunsTheNamedSceneElseTheLogo) {
    struct Case {
        const char* scene;
        const char* first;
        std::function<bool()> runs;
    } cases[] = {
        {"", "logo", layerRuns<LogoLayer>},  // a launch that names nothing starts as a player meets the game
        {"logo", "logo", layerRuns<LogoLayer>},
        {"title", "title", layerRuns<StartLayer>},
        {"story", "story", layerRuns<RoomLayer>},
        {"level", "level", layerRuns<LevelLayer>},
        {"game", "game", gameplayRuns},
        {"showcase", "showcase", [] { return !gameplayRuns() && !layerRuns<LogoLayer>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        HeadlessHost host(options);  // registers the application's scenes
        registerShowcaseScene();
        LaunchOptions launch;
        launch.scene = c.scene;
        launch.story = 4;
        EXPECT_EQ(firstSceneName(launch), c.first);
        host.launch(launch);
        host.step(2);
        EXPECT_TRUE(c.runs());
        if (std::string(c.scene) == "level" || std::string(c.scene) == "game") {
            EXPECT_EQ(XmlManager::shareXmlManager()->m_iCurStory, 4) << "the launch's story is the current one";
        }
    }
}

TEST_F(AppScenesTest, DelegateWithoutAFirstSceneFactoryRunsTheLogoScene) {
    HeadlessHost host(options);
    AppDelegate::setFirstSceneFactory(nullptr);
    AppDelegate app;
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    host.step(1);
    EXPECT_TRUE(layerRuns<LogoLayer>());
}

// A screen the game opens by name shows where the player is now (the progress
// store's story and level), not where the launch began.
TEST_F(AppScenesTest, GameOpensRegisteredScreensByNameWhereThePlayerIs) {
    registerAppScenes();
    LaunchOptions seen;
    registerSceneFactory("probe", [&seen](const LaunchOptions& o) {
        seen = o;
        return Scene::create();
    });
    LaunchOptions launch;
    launch.scene = "probe";
    launch.story = 1;
    launch.level = 1;
    setLaunchOptions(launch);
    XmlManager::shareXmlManager()->m_iCurStory = 3;
    XmlManager::shareXmlManager()->m_iCurLevel = 7;
    Scene* probe = AppDelegate::createScene("probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(seen.scene, "probe");
    EXPECT_EQ(seen.story, 3);
    EXPECT_EQ(seen.level, 7);

    LogCapture logs;
    EXPECT_EQ(AppDelegate::createScene("arcade"), nullptr);
    EXPECT_TRUE(logs.contains("scene \"arcade\" does not exist"));
    registerSceneFactory("probe", SceneFactory());  // an empty factory takes the name away
    EXPECT_FALSE(hasSceneFactory("probe"));
    EXPECT_EQ(AppDelegate::createScene("probe"), nullptr);
}

TEST_F(AppScenesTest, StateDumpIsTheGameplaySceneOnceTheAppScenesAreRegistered) {
    HeadlessHost host(options);
    registerShowcaseScene();
    host.launch({"showcase"});
    host.step(1);
    struct Case {
        bool registered;
        const char* logLine;
    } cases[] = {
        {false, "the running scenes have no state writer"},
        {true, "no gameplay scene running"},  // the game's writer, with nothing of the game to write
    };
    for (const Case& c : cases) {
        if (c.registered)
            registerAppScenes();
        else
            setStateDumpWriter(nullptr);
        LogCapture logs;
        EXPECT_FALSE(writeStateDump(dir / "dump.json")) << c.logLine;
        EXPECT_TRUE(logs.contains(c.logLine)) << c.logLine;
    }
}

class RecordingSink : public NativeEventSink {
public:
    explicit RecordingSink(bool hasMethod) : m_bHasMethod(hasMethod) {}
    bool onNativeEvent(int code, const std::string& text) override {
        events.push_back(std::to_string(code) + " " + text);
        return m_bHasMethod;
    }
    std::vector<std::string> events;

private:
    bool m_bHasMethod;
};

TEST(NativeEvents, GoToTheInstalledSinkAndSayWhetherTheHostHadTheMethod) {
    RecordingSink withMethod(true), withoutMethod(false);
    struct Case {
        RecordingSink* sink;
        const char* logLine;
    } cases[] = {
        {nullptr, "jni:No This Method"},  // desktop, headless, browser
        {&withoutMethod, "jni:No This Method"},
        {&withMethod, "jni:Yes, Go On"},
    };
    for (const Case& c : cases) {
        setNativeEventSink(c.sink);
        LogCapture logs;
        StartLayer::notifyUI(5, "GamePause");
        EXPECT_EQ(logs.lines().size(), 1u) << c.logLine;
        EXPECT_TRUE(logs.contains(c.logLine)) << c.logLine;
        if (c.sink) {
            EXPECT_EQ(c.sink->events, std::vector<std::string>{"5 GamePause"});
        }
        // A host without a sink hears it once a run, not at every screen change.
        LogCapture again;
        StartLayer::notifyUI(6, "GameResume");
        EXPECT_EQ(again.contains("jni:No This Method"), c.sink == &withoutMethod) << c.logLine;
    }
    setNativeEventSink(nullptr);
}

}  // namespace
