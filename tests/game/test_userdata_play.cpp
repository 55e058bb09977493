// The user database through the running game: a prop bought in play through a
// real touch is written on the trip to the background and is gone after a restart.
#include "AppDelegate.h"
#include "engine/Log.h"
#include "test_game_props_support.h"
#include "test_userdata_support.h"

using namespace userdatatest;

namespace {

// The application as the host launches it, on the gameplay scene of a fixture
// level, after the user data was read as the logo scene reads it.
struct LaunchedRun {
    std::unique_ptr<HeadlessHost> host;
    GameLayer* layer = nullptr;

    explicit LaunchedRun(const std::string& dataDir) {
        gametest::placeDecodedLevel(dataDir, 1, 1, gametest::readFile(gametest::fixturePath("prop_field.xml")));
        engine::setRandOverride([] { return 1; });
        engine::setTimeOverride([] { return static_cast<time_t>(1700000000); });
        HeadlessOptions options;
        options.assetsDir = BA_TEST_ASSETS;
        options.dataDir = dataDir;
        host.reset(new HeadlessHost(options));
        loadUserData();
        host->launch({"game", 1, 1});
        host->step(1);
        layer = GameLayer::findIn(engine::Director::getInstance()->getRunningScene());
    }
    ~LaunchedRun() {
        host.reset();
        engine::clearRandOverride();
        engine::clearTimeOverride();
    }
};

TEST_F(UserDataTest, APropUsedInPlayIsSavedOnTheWayToTheBackground) {
    {
        LaunchedRun run(dir);
        ASSERT_NE(run.layer, nullptr);
        for (int i = 0; i < 400 && !run.layer->isGameRunning(); ++i) run.host->step(1);
        ASSERT_TRUE(run.layer->isGameRunning());
        // A fresh level shows the strip from its start: the window's x 70 is the strip's x 0.
        proptest::tap(run, 70.f + proptest::kBombX, 40);
        ASSERT_EQ(g_iProp_Bomb, 0);
        engine::LogCapture logs;
        run.host->enterBackground();
        EXPECT_TRUE(logs.contains("database save data"));
    }
    EXPECT_EQ(userRows(db), (std::vector<std::string>{"0|9999|1|1|1|1|0|1|1"}));

    restart();
    engine::FileUtils::getInstance()->setWritablePath(dir);  // the host's end reset the engine
    ASSERT_EQ(g_iProp_Bomb, 1);
    ASSERT_TRUE(loadUserData());
    EXPECT_EQ(g_iProp_Bomb, 0);
    EXPECT_EQ(g_iProp_Chain, 1);
}

}  // namespace
