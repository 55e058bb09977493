// Screenshots of real play with props, drawn into an offscreen GL context and
// written to props_screens/ in the test's working directory for a look by eye:
// the prop bar slid both ways, the cloud layer, and the bomb and chain effects
// mid-flight. Skipped on machines without an offscreen GLES2 context.
#include <sys/stat.h>
#include "test_game_props_support.h"
#include "engine/Image.h"

using namespace proptest;

namespace {

// The game harness's run, with a host that draws.
struct ScreenRun {
    std::string dataDir;
    std::unique_ptr<HeadlessHost> host;
    GameLayer* layer = nullptr;

    ScreenRun(const std::string& fixture, int level, int randValue) {
        gametest::resetAll();
        dataDir = gametest::makeTempDir();
        gametest::placeDecodedLevel(dataDir, 1, level, gametest::readFile(gametest::fixturePath(fixture)));
        gametest::pinnedRand() = randValue;
        engine::setRandOverride([] { return gametest::pinnedRand(); });
        engine::setTimeOverride([] { return static_cast<time_t>(1700000000); });
        HeadlessOptions options;
        options.assetsDir = BA_TEST_ASSETS;
        options.dataDir = dataDir;
        options.withGL = true;
        host.reset(new HeadlessHost(options));
        if (!host->hasGL()) return;
        XmlManager::shareXmlManager()->m_iCurStory = 1;
        XmlManager::shareXmlManager()->m_iCurLevel = level;
        loadGameSheets();
        engine::Scene* scene = GameLayer::scene(e_GamePattern_Story);
        layer = GameLayer::findIn(scene);
        host->runScene(scene);
    }
    ~ScreenRun() {
        host.reset();
        engine::clearRandOverride();
        engine::clearTimeOverride();
        gametest::resetAll();
    }
    void waitForPlay() {
        for (int i = 0; i < 400 && !layer->isGameRunning(); ++i) host->step(1);
    }
};

std::string screenPath(const std::string& name) {
    mkdir("props_screens", 0755);
    return "props_screens/" + name;
}

void shoot(ScreenRun& run, const std::string& name) {
    std::string path = screenPath(name);
    ASSERT_TRUE(run.host->screenshot(path)) << path;
    engine::ImageData image;
    ASSERT_TRUE(engine::decodeImageFile(path, image));
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
}

}  // namespace

TEST(GamePropScreens, BarCloudsBombAndChainMidFlight) {
    {
        ScreenRun run("prop_field.xml", 7, 1);
        if (!run.host->hasGL()) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
        run.waitForPlay();
        registerBarMenus(run);
        run.host->step(30);
        shoot(run, "clouds_and_bar.png");
        slideBar(run);
        run.host->step(2);
        shoot(run, "bar_level_props.png");
    }
    for (float stripX : {kBombX, kChainX}) {
        ScreenRun run("prop_field.xml", 1, 1);
        run.waitForPlay();
        registerBarMenus(run);
        tapProp(run, stripX);
        run.host->step(40);
        ASSERT_TRUE(fireUpUntilLanded(run));
        run.host->step(stripX == kBombX ? 4 : 12);
        shoot(run, stripX == kBombX ? "bomb_mid_flight.png" : "chain_mid_flight.png");
    }
}
