// Touch storm: the real gameplay scene on shipped levels takes thousands of random
// touches (random and repeated finger ids, on and off the screen, on the launch
// point itself), back/menu keys and trips to the background for a few thousand
// frames. Whatever scene the keys lead to, nothing may crash, no node may reach
// a NaN position, and tearing the host down must free every object the run made.
#include "game_harness.h"
#include <random>
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Transition.h"

namespace {

struct MonkeyLevel {
    int story, level;
};

bool finiteTree(engine::Node* node, std::string& where) {
    if (!node) return true;
    const engine::Vec2& p = node->getPosition();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(node->getScaleX()) ||
        !std::isfinite(node->getScaleY()) || !std::isfinite(node->getRotation())) {
        where = "tag " + std::to_string(node->getTag());
        return false;
    }
    for (engine::Node* c : node->getChildren())
        if (!finiteTree(c, where)) return false;
    // A running fade holds both scenes outside its own children.
    if (auto* fade = dynamic_cast<engine::TransitionScene*>(node))
        return finiteTree(fade->getInScene(), where) && finiteTree(fade->getOutScene(), where);
    return true;
}

// Design points the storm aims at: anywhere on screen, the launch point, just off
// every edge and far away.
engine::Vec2 monkeyPoint(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(0.f, 1.f);
    switch (rng() % 6) {
        case 0: return engine::Vec2(270.f, 180.f);
        case 1: return engine::Vec2(u(rng) * 540.f, u(rng) * 200.f);  // launcher and prop bar
        case 2: return engine::Vec2(-50.f + u(rng) * 640.f, -50.f + u(rng) * 1060.f);
        case 3: return engine::Vec2(u(rng) < 0.5f ? -1e6f : 1e6f, u(rng) * 960.f);
        default: return engine::Vec2(u(rng) * 540.f, u(rng) * 960.f);
    }
}

// One storm on a level: fatal on a NaN position; with `mustFire` at least one
// shot has to fly, or the storm tested nothing of the board.
void runStorm(const MonkeyLevel& lv, unsigned seed, int frames, bool mustFire) {
    gametest::resetAll();
    std::string dataDir = gametest::makeTempDir();
    // The game's own random numbers come from a seeded sequence too, so a run
    // repeats exactly.
    auto gameRng = std::make_shared<std::mt19937>(seed * 7u + 1u);
    engine::setRandOverride([gameRng] { return (int)((*gameRng)() & 0x7fffffff); });
    engine::setTimeOverride([] { return static_cast<time_t>(1700000000); });
    {
        HeadlessOptions options;
        options.assetsDir = BA_TEST_ASSETS;
        options.dataDir = dataDir;
        HeadlessHost host(options);
        LaunchOptions launch;
        launch.scene = "game";
        launch.story = lv.story;
        launch.level = lv.level;
        host.launch(launch);

        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(0.f, 1.f);
        int replays = 0;
        // Besides the noise, one finger at a time aims and holds long enough for
        // the launcher to get ready, so shots fly, land and burst amid the storm.
        int aimLeft = 0, aimId = 0, fired = 0;
        bool wasFlying = false;
        for (int f = 0; f < frames && !host.isEnded(); ++f) {
            if (aimLeft == 0 && rng() % 8 == 0) {
                aimLeft = 10 + (int)(rng() % 40);
                aimId = (int)(rng() % 3);
                host.touchDown(20.f + u(rng) * 500.f, 230.f + u(rng) * 700.f, aimId);
            } else if (aimLeft > 0 && --aimLeft == 0) {
                host.touchUp(20.f + u(rng) * 500.f, 230.f + u(rng) * 700.f, aimId);
            } else if (aimLeft > 0 && rng() % 4 == 0) {
                host.touchMove(20.f + u(rng) * 500.f, 230.f + u(rng) * 700.f, aimId);
            }
            // Storm and lull take turns every 200 frames; in a lull only the aiming
            // finger plays.
            bool storm = (f / 200) % 2 == 0;
            int events = storm ? (int)(rng() % 4) : 0;
            for (int e = 0; e < events; ++e) {
                engine::Vec2 p = monkeyPoint(rng);
                int id = (int)(rng() % 3);  // few ids: downs repeat, ups come for fingers never down
                unsigned kind = rng() % 100;
                if (kind < 30) host.touchDown(p.x, p.y, id);
                else if (kind < 60) host.touchMove(p.x, p.y, id);
                else if (kind < 88) host.touchUp(p.x, p.y, id);
                else if (kind < 95) host.touchCancel(p.x, p.y, id);
                else if (kind < 98) host.pressBack();
                else host.pressMenu();
            }
            // Now and then the phone takes the app away for a moment, fingers down
            // or not, and sometimes hands back a new surface.
            if (rng() % 500 == 0) {
                host.enterBackground();
                host.step(1 + (int)(rng() % 5));
                if (rng() % 2) host.recreateSurface();
                host.enterForeground();
            }
            host.step(1);
            {
                GameLayer* g = GameLayer::findIn(engine::Director::getInstance()->getRunningScene());
                bool flying = g && g->getShootSprite();
                if (flying && !wasFlying) ++fired;
                wasFlying = flying;
            }
            // Leave the level for a fresh copy of it now and then, as the dialogs'
            // replay does: the storm then also hits a running fade and layers
            // that have just gone.
            if (rng() % 700 == 0) {
                ++replays;
                XmlManager::shareXmlManager()->m_iCurStory = lv.story;
                XmlManager::shareXmlManager()->m_iCurLevel = lv.level;
                engine::Scene* next = GameLayer::scene(e_GamePattern_Story);
                host.runScene(rng() % 4 ? (engine::Scene*)engine::TransitionFade::create(1.0f, next) : next);
            }
            if (f % 50 == 0) {
                std::string where;
                ASSERT_TRUE(finiteTree(engine::Director::getInstance()->getRunningScene(), where))
                    << "story " << lv.story << " level " << lv.level << " frame " << f << ": " << where;
            }
        }
        if (mustFire) {
            EXPECT_GT(fired, 0) << "the storm never let a shot fly on story " << lv.story << " level " << lv.level;
        }
    }
    engine::clearRandOverride();
    engine::clearTimeOverride();
    gametest::resetAll();
}

}  // namespace

TEST(Monkey, TouchStormOnShippedLevelsNeitherCrashesNorLeaks) {
    std::string asset = std::string(BA_TEST_ASSETS) + "/LevelData/Forest/Forest_1.xml";
    if (!engine::FileUtils::getInstance()->isFileExist(asset)) GTEST_SKIP() << "no generated level assets";
    engine::FileUtils::destroyInstance();
    // Leaving the level through the pause dialog or the back key reaches level
    // selection; the storm goes on there until a replay brings a level back.
    const MonkeyLevel levels[] = {{1, 1}, {3, 12}, {6, 25}};
    runStorm(levels[0], 11u, 300, false);  // warms the process-wide singletons
    long before = engine::Ref::liveCount();
    for (unsigned i = 0; i < 3; ++i) {
        runStorm(levels[i], 1000u + i, 4000, true);
        if (HasFatalFailure()) return;
        EXPECT_EQ(engine::Ref::liveCount(), before) << "story " << levels[i].story << " level "
                                                    << levels[i].level;
    }
}
