// The logo scene on the headless host: five seconds of logo, then the title
// without a transition; the sheets the later screens use, the user data load,
// the "Logo" event, and the background loader surviving the scene that made it.
#include <gtest/gtest.h>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include "GameReset.h"
#include "LoadResources.h"
#include "LogoLayer.h"
#include "StartLayer.h"
#include "game_harness.h"
#include "engine/Director.h"
#include "engine/EngineReset.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/Transition.h"
#include "headless/HeadlessHost.h"

using namespace engine;

namespace {

// The first frame a sheet defines, read from the asset itself.
std::string firstFrameOf(const std::string& plist) {
    std::string text = gametest::readFile(std::string(BA_TEST_ASSETS) + "/" + plist);
    size_t frames = text.find("<key>frames</key>");
    size_t key = text.find("<key>", frames + 1);
    if (frames == std::string::npos || key == std::string::npos) return "";
    size_t end = text.find("</key>", key);
    return text.substr(key + 5, end - key - 5);
}

bool hasFramesOf(const std::string& plist) {
    std::string frame = firstFrameOf(plist);
    return !frame.empty() && SpriteFrameCache::getInstance()->findSpriteFrame(frame) != nullptr;
}

const char* const kSheetsForLaterScreens[] = {
    "effect/Bomb_Effect.plist",    "source/Start_Source.plist",    "game/Game.plist",
    "animal/Buff_Source.plist",    "game/Game_StoryBackGround.plist", "animal/SpriteAnimation.plist",
    "effect/CleanUpEffect.plist",  "source/Level_Source.plist",    "source/Store_Source.plist",
    "effect/Effect_Shooter.plist", "effect/Game_Animate.plist",    "effect/light.plist",
    "effect/lighting.plist",       "source/Equipment_Source.plist",
};

class LogoScene : public ::testing::Test {
protected:
    void SetUp() override {
        if (firstFrameOf("effect/Props_Effect.plist").empty()) GTEST_SKIP() << "no generated sheets";
        gametest::resetAll();
        LogoLayer::setUserDataLoader([this] {
            ++userDataLoads;
            return true;
        });
        StartLayer::setNotifyObserver([this](int code, const std::string& text) {
            events.push_back(std::to_string(code) + " " + text);
        });
        options.assetsDir = BA_TEST_ASSETS;
        options.dataDir = gametest::makeTempDir();
        host.reset(new HeadlessHost(options));
    }
    void TearDown() override {
        host.reset();
        LogoLayer::setUserDataLoader(nullptr);
        StartLayer::setNotifyObserver(nullptr);
        gametest::resetAll();
    }
    // Steps until the background sheet has its frames, for at most 5 s of wall
    // time: the texture decodes on the loader thread at its own pace, however
    // fast the virtual frames run.
    bool stepUntilPropsEffect() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!hasFramesOf("effect/Props_Effect.plist") && std::chrono::steady_clock::now() < deadline) {
            host->step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return hasFramesOf("effect/Props_Effect.plist");
    }
    HeadlessOptions options;
    std::unique_ptr<HeadlessHost> host;
    int userDataLoads = 0;
    std::vector<std::string> events;
};

TEST_F(LogoScene, ShowsFiveSecondsThenTheTitleWithoutATransition) {
    host->launch(LaunchOptions());  // no scene named: the launch starts at the logo
    host->step(1);
    ASSERT_NE(gametest::childOfType<LogoLayer>(gametest::runningScene()), nullptr);
    EXPECT_EQ(userDataLoads, 1);
    EXPECT_EQ(events, std::vector<std::string>{"0 Logo"});

    int titleFrame = -1;
    bool sawTransition = false;
    for (int f = 1; f < 330 && titleFrame < 0; ++f) {
        host->step(1);
        sawTransition |= dynamic_cast<TransitionScene*>(gametest::runningScene()) != nullptr;
        if (gametest::childOfType<StartLayer>(gametest::runningScene())) titleFrame = f + 1;
        else ASSERT_NE(gametest::childOfType<LogoLayer>(gametest::runningScene()), nullptr) << "frame " << f;
    }
    EXPECT_NEAR(titleFrame, 300, 3) << "the title comes 5 s after the logo scene starts";
    EXPECT_FALSE(sawTransition);
    EXPECT_EQ(userDataLoads, 1);
    EXPECT_EQ(events.front(), "0 Logo");
}

TEST_F(LogoScene, LoadsTheSheetsOfTheLaterScreensAndDropsOnlyItsOwn) {
    host->launch({"logo"});
    host->step(1);
    EXPECT_FALSE(hasFramesOf("game/Game.plist")) << "the first frame is the white screen alone";
    host->step(1);  // the sheets load right after it
    for (const char* sheet : kSheetsForLaterScreens) EXPECT_TRUE(hasFramesOf(sheet)) << sheet;
    EXPECT_TRUE(hasFramesOf("source/logo.plist"));
    LoadResources* loader = gametest::childOfType<LogoLayer>(gametest::runningScene())->getLoader();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->getResourcesCount(), 1);

    ASSERT_TRUE(stepUntilPropsEffect()) << "the background sheet never arrived";
    EXPECT_EQ(loader->getLoadProgress(), 1);
    EXPECT_TRUE(loader->isIdle());

    host->step(320);
    ASSERT_NE(gametest::childOfType<StartLayer>(gametest::runningScene()), nullptr);
    EXPECT_FALSE(hasFramesOf("source/logo.plist"));
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("source/logo_action.png"), nullptr);
    for (const char* sheet : kSheetsForLaterScreens) EXPECT_TRUE(hasFramesOf(sheet)) << sheet;
    EXPECT_TRUE(hasFramesOf("effect/Props_Effect.plist"));
}

// The loader must outlive a logo scene replaced before its request or while the
// texture is still decoding, and free itself once the last completion is in.
TEST_F(LogoScene, LoaderOutlivesTheReplacedSceneAndGoesWhenDone) {
    for (bool whileLoading : {false, true}) {
        SCOPED_TRACE(whileLoading ? "replaced while the texture loads" : "replaced before the request");
        TearDown();
        SetUp();
        host->launch({"logo"});
        host->step(2);  // the white frame, then the sheets and the loader's start
        LoadResources* loader = gametest::childOfType<LogoLayer>(gametest::runningScene())->getLoader();
        ASSERT_NE(loader, nullptr);
        loader->retain();  // the test's own hold, to look at it afterwards
        TextureCache* textures = TextureCache::getInstance();
        if (whileLoading) {
            for (int i = 0; i < 60 && textures->getPendingAsyncCount() == 0; ++i) host->step(1);
            ASSERT_EQ(textures->getPendingAsyncCount(), 1u);
        }
        host->runScene(Scene::create());
        // Half a second of frames, unpaced: the loader's next step finds nothing
        // left to request while the texture, as a rule, is still decoding.
        host->step(30);
        EXPECT_EQ(gametest::childOfType<LogoLayer>(gametest::runningScene()), nullptr) << "the logo scene is gone";
        if (!whileLoading || textures->getPendingAsyncCount() == 1) {
            EXPECT_GT(loader->getReferenceCount(), 1u) << "only the test keeps the loader";
        }

        EXPECT_TRUE(stepUntilPropsEffect()) << "the late completion adds its frames";
        host->step(30);
        EXPECT_EQ(loader->getLoadProgress(), 1);
        EXPECT_EQ(loader->getReferenceCount(), 1u) << "the loader still holds itself when done";
        loader->release();
    }
}

TEST_F(LogoScene, AFailedTextureAddsNoFramesAndLeavesTheQueue) {
    host->runScene(Scene::create());
    LoadResources* loader = LoadResources::create();
    loader->retain();
    loader->addResources("effect/NoSuchSheet");
    loader->addResources("effect/Props_Effect");
    loader->start();
    loader->start();  // never started twice
    LogCapture logs;
    EXPECT_TRUE(stepUntilPropsEffect()) << "the name after the failed one still loads";
    host->step(30);
    EXPECT_TRUE(logs.contains("effect/NoSuchSheet.png could not be loaded"));
    EXPECT_TRUE(logs.contains("LoadResources: done, 1 of 2 loaded"));
    EXPECT_EQ(loader->getResourcesCount(), 2);
    EXPECT_EQ(loader->getLoadProgress(), 1);
    EXPECT_TRUE(loader->isIdle());
    EXPECT_EQ(loader->getReferenceCount(), 1u);
    loader->release();
}

}  // namespace
