// Touch storm: the real gameplay scene on shipped levels takes thousands of random
// touches (random and repeated finger ids, on and off the screen, on the launch
// point itself), back/menu keys and trips to the background for a few thousand
// frames. Whatever scene the keys lead to, nothing may crash, no node may reach
// a NaN position, and tearing the host down must free every object the run made.
#include "game_harness.h"
#include <cstdlib>
#include <random>
#include "FailureDialog.h"
#include "LevelLayer.h"
#include "LogoLayer.h"
#include "PauseDialog.h"
#include "RoomLayer.h"
#include "StartLayer.h"
#include "VictoryDialog.h"
#include "common/SceneRegistry.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/TextureCache.h"
#include "engine/Transition.h"
#include "test_title_run.h"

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
        int aimLeft = 0, aimId = 0, fired = 0, away = 0;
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
            // that have just gone. A storm that has wandered off the level (level
            // selection, stories, the title, the shop) comes back to it after 2 s,
            // as the screen storms do, so its shots still get their chance.
            away = GameLayer::findIn(engine::Director::getInstance()->getRunningScene()) ? 0 : away + 1;
            if (rng() % 700 == 0 || away > 120) {
                away = 0;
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

// ---- a storm in every scene --------------------------------------------------
//
// Each screen of the game takes its own storm: touches on its buttons and
// anywhere else with repeated, stray and never-lifted finger ids, back and menu
// keys, trips to the background, lost and re-created GL contexts, and scene
// changes started while a fade still runs. A storm that leaves its screen is
// brought back to it, and the events are counted by the screen they reached.
// Afterwards the fades are let end, the scene-change gate must be open, a
// scripted player still walks from the title into level 1 and wins it, and
// tearing the host down frees every object. BA_MONKEY_EVENTS sets the events
// per screen (a few thousand by default; scripts/monkey.sh runs 100000), and
// BA_MONKEY_GL=1 draws every frame into a real offscreen GL context.

namespace {

enum MonkeyScreen { SCREEN_LOGO, SCREEN_TITLE, SCREEN_STORY, SCREEN_LEVEL, SCREEN_GAME, SCREEN_OTHER, SCREEN_COUNT };
const char* const kScreenNames[] = {"logo", "title", "story", "level", "game", "fade or other"};

MonkeyScreen screenOf(engine::Scene* scene) {
    if (!scene || dynamic_cast<engine::TransitionScene*>(scene)) return SCREEN_OTHER;
    if (gametest::childOfType<LogoLayer>(scene)) return SCREEN_LOGO;
    if (gametest::childOfType<StartLayer>(scene)) return SCREEN_TITLE;
    if (gametest::childOfType<RoomLayer>(scene)) return SCREEN_STORY;
    if (gametest::childOfType<LevelLayer>(scene)) return SCREEN_LEVEL;
    if (GameLayer::findIn(scene)) return SCREEN_GAME;
    return SCREEN_OTHER;
}

// Where the screens keep their buttons: the storm aims at them one time in three.
const engine::Vec2 kHotSpots[] = {
    {402.f, 521.f}, {460.f, 70.f},  {270.f, 507.f}, {122.f, 650.f}, {196.f, 650.f}, {270.f, 650.f},
    {160.f, 345.f}, {270.f, 345.f}, {380.f, 345.f}, {160.f, 360.f}, {380.f, 360.f}, {55.f, 920.f},
    {270.f, 510.f}, {160.f, 510.f}, {380.f, 510.f}, {200.f, 495.f}, {60.f, 480.f},  {480.f, 480.f},
    {270.f, 180.f}, {100.f, 60.f},  {200.f, 60.f},  {300.f, 60.f},  {420.f, 900.f}, {120.f, 900.f}};

engine::Vec2 stormPoint(std::mt19937& rng) {
    if (rng() % 3 == 0) {
        engine::Vec2 p = kHotSpots[rng() % (sizeof kHotSpots / sizeof *kHotSpots)];
        std::uniform_real_distribution<float> jitter(-20.f, 20.f);
        return engine::Vec2(p.x + jitter(rng), p.y + jitter(rng));
    }
    return monkeyPoint(rng);
}

// Yes of the exit confirmation ends the application; the storm plays around it
// (the exit path itself is walked by the screens' own tests).
bool onExitYes(const engine::Vec2& p) {
    StartLayer* title = gametest::childOfType<StartLayer>(gametest::runningScene());
    // Yes: (211, 0) on the 300 x 200 panel centred at (270, 580), 110 x 130 with a margin.
    return title && title->isExitOpen() && std::fabs(p.x - 331.f) < 75.f && std::fabs(p.y - 480.f) < 75.f;
}

engine::Scene* sceneFor(MonkeyScreen screen, std::mt19937& rng) {
    static const char* const names[] = {"logo", "title", "story", "level", "game"};
    LaunchOptions options;
    options.story = 1;
    // Level 1 is the two-bubble board (the victory dialog), level 2 a row that
    // descends to the red line (the failure dialog); the back key brings the
    // pause dialog.
    options.level = 1 + (int)(rng() % 2);
    XmlManager::shareXmlManager()->m_iCurStory = 1;
    XmlManager::shareXmlManager()->m_iCurLevel = options.level;
    return createSceneByName(names[screen], options);
}

long monkeyEventsPerScreen() {
    const char* env = std::getenv("BA_MONKEY_EVENTS");
    long n = env ? std::atol(env) : 0;
    return n > 0 ? n : 3000;
}

struct StormCounts {
    long events[SCREEN_COUNT] = {};
    int backgrounds = 0, surfaces = 0, fadeChanges = 0, comebacks = 0;
    long victoryFrames = 0, failureFrames = 0, pauseFrames = 0;  // game frames under each dialog
    long rewardFrames = 0, exitFrames = 0;                         // title frames under its two boards
};

// Which of the title's boards and the game's dialogs are open, counted per frame.
void countDialogs(StormCounts& counts) {
    if (StartLayer* title = gametest::childOfType<StartLayer>(gametest::runningScene())) {
        if (title->isRewardBoardUp()) ++counts.rewardFrames;
        if (title->isExitOpen()) ++counts.exitFrames;
        return;
    }
    GameLayer* game = GameLayer::findIn(gametest::runningScene());
    if (!game) return;
    for (engine::Node* child : game->getChildren()) {
        if (dynamic_cast<VictoryDialog*>(child)) ++counts.victoryFrames;
        else if (dynamic_cast<FailureDialog*>(child)) ++counts.failureFrames;
        else if (dynamic_cast<PauseDialog*>(child)) ++counts.pauseFrames;
    }
}

void aimAtThePair(HeadlessHost& host) {
    GameLayer* game = GameLayer::findIn(gametest::runningScene());
    if (!game || !game->isGameRunning() || XmlManager::shareXmlManager()->m_iCurLevel != 1) return;
    engine::Vec2 aim = gametest::leadAim(game, 2, 3);
    host.touchDown(aim.x, aim.y, 7);
    host.step(1);
    host.touchUp(aim.x, aim.y, 7);
}

// One storm aimed at `target` until it has taken `budget` events there.
void stormScreen(HeadlessHost& host, MonkeyScreen target, long budget, unsigned seed, StormCounts& counts) {
    std::mt19937 rng(seed);
    host.runScene(sceneFor(target, rng));
    int away = 0;
    std::vector<int> down;  // finger ids believed down
    for (long frame = 0; counts.events[target] < budget && !host.isEnded(); ++frame) {
        MonkeyScreen here = screenOf(gametest::runningScene());
        int n = (int)(rng() % 5);
        for (int e = 0; e < n; ++e) {
            engine::Vec2 p = stormPoint(rng);
            if (onExitYes(p)) p.y -= 200.f;
            // Ids: a few small ones that repeat, now and then a stray large or negative one.
            int id = rng() % 20 == 0 ? (int)(rng() % 2 ? 100000 + rng() % 7 : -1 - (int)(rng() % 3)) : (int)(rng() % 4);
            unsigned kind = rng() % 100;
            if (kind < 32) host.touchDown(p.x, p.y, id);
            else if (kind < 58) host.touchMove(p.x, p.y, id);
            else if (kind < 86) host.touchUp(p.x, p.y, id);
            else if (kind < 97) host.touchCancel(p.x, p.y, id);
            // In the game the keys come seldom: two backs leave the level, and it
            // would never get past its start to a win or a loss.
            else if (target == SCREEN_GAME && rng() % 20 != 0) host.touchMove(p.x, p.y, id);
            else if (kind < 99) host.pressBack();
            else host.pressMenu();
            ++counts.events[here];
        }
        if (rng() % 400 == 0) {
            // Away and back, fingers down or not, sometimes with a new surface.
            host.enterBackground();
            host.step(1 + (int)(rng() % 5));
            if (rng() % 2) {
                host.recreateSurface();
                ++counts.surfaces;
            }
            host.enterForeground();
            counts.events[here] += 2;
            ++counts.backgrounds;
        } else if (rng() % 300 == 0) {
            host.recreateSurface();  // the context lost while in front
            ++counts.events[here];
            ++counts.surfaces;
        }
        // A change of scene on top of whatever runs, fades included; seldom in
        // the game, whose levels need a minute to be lost.
        if (rng() % (target == SCREEN_GAME ? 4000 : 500) == 0) {
            MonkeyScreen next = static_cast<MonkeyScreen>(rng() % 5);
            engine::Scene* scene = sceneFor(next, rng);
            host.runScene(rng() % 3 ? (engine::Scene*)engine::TransitionFade::create(1.0f, scene) : scene);
            ++counts.fadeChanges;
        }
        // Now and then a shot aimed at level 1's pair, so the victory dialog
        // comes up amid the storm too.
        if (target == SCREEN_GAME && rng() % 120 == 0) aimAtThePair(host);
        host.step(1);
        countDialogs(counts);
        // Brought back once it has been elsewhere for 2 s (a fade takes 1).
        away = screenOf(gametest::runningScene()) == target ? 0 : away + 1;
        if (away > 120) {
            engine::Scene* scene = sceneFor(target, rng);
            host.runScene(rng() % 2 ? (engine::Scene*)engine::TransitionFade::create(1.0f, scene) : scene);
            away = 0;
            ++counts.comebacks;
        }
        if (frame % 50 == 0) {
            std::string where;
            ASSERT_TRUE(finiteTree(gametest::runningScene(), where))
                << kScreenNames[target] << " storm, frame " << frame << ": " << where;
        }
    }
    ASSERT_FALSE(host.isEnded()) << "the " << kScreenNames[target] << " storm ended the application";
}

// From wherever the storm left the game: the fades end and the gate opens; then
// the title, its start button, the first story, level 1, and one winning shot.
void walkToAWin(HeadlessHost& host) {
    for (int i = 0; i < 40; ++i) {
        host.touchCancel(0.f, 0.f, i % 4);
        host.touchUp(0.f, 0.f, i % 4);
    }
    host.step(150);
    EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(gametest::runningScene()), nullptr) << "a fade never ended";
    EXPECT_TRUE(g_bAllowedExit) << "the scene-change gate was left closed on the "
                                << kScreenNames[screenOf(gametest::runningScene())] << " screen";
    g_bAllowedExit = true;

    auto tapUntil = [&](engine::Vec2 p, MonkeyScreen arrive) {
        for (int attempt = 0; attempt < 6; ++attempt) {
            host.touchDown(p.x, p.y);
            host.step(1);
            host.touchUp(p.x, p.y);
            for (int i = 0; i < 150; ++i) {
                if (screenOf(gametest::runningScene()) == arrive) return true;
                host.step(1);
            }
        }
        return false;
    };
    XmlManager::shareXmlManager()->m_iCurStory = 1;
    host.runScene(StartLayer::scene());
    host.step(90);
    StartLayer* title = gametest::childOfType<StartLayer>(gametest::runningScene());
    ASSERT_NE(title, nullptr);
    if (title->isRewardBoardUp()) {
        host.touchDown(460.f, 70.f);
        host.step(1);
        host.touchUp(460.f, 70.f);
        host.step(40);
    }
    ASSERT_TRUE(tapUntil(engine::Vec2(402.f, 521.f), SCREEN_STORY)) << "start did not lead to story selection";
    host.step(20);
    ASSERT_TRUE(tapUntil(engine::Vec2(270.f, 507.f), SCREEN_LEVEL)) << "the first story did not open";
    host.step(20);
    ASSERT_TRUE(tapUntil(engine::Vec2(122.f, 650.f), SCREEN_GAME)) << "level 1 did not open";
    GameLayer* game = GameLayer::findIn(gametest::runningScene());
    for (int i = 0; i < 400 && !game->isGameRunning(); ++i) host.step(1);
    ASSERT_TRUE(game->isGameRunning());
    engine::Vec2 aim = gametest::leadAim(game, 2, 3);
    host.touchDown(aim.x, aim.y);
    host.step(1);
    host.touchUp(aim.x, aim.y);
    for (int i = 0; i < 600 && game->getStarsEarned() < 0; ++i) host.step(1);
    EXPECT_TRUE(game->isVictory()) << "one shot at the pair did not win level 1 after the storm";
    EXPECT_GT(game->getStarsEarned(), 0);
}

}  // namespace

TEST(Monkey, AStormInEveryScreenLeavesTheGamePlayableAndFreesEverything) {
    std::string asset = std::string(BA_TEST_ASSETS) + "/LevelData/Forest/Forest_2.xml";
    if (!engine::FileUtils::getInstance()->isFileExist(asset)) GTEST_SKIP() << "no generated level assets";
    const long budget = monkeyEventsPerScreen();
    StormCounts counts;
    long before = -1;
    for (int round = 0; round < 2; ++round) {
        gametest::resetAll();
        std::string dataDir = gametest::makeTempDir();
        // Level 1 is won by one shot at its pair; level 2 keeps one row that
        // reaches the red line within a minute of play.
        gametest::placeDecodedLevel(dataDir, 1, 1, gametest::readFile(gametest::fixturePath("flow_win.xml")));
        gametest::placeDecodedLevel(dataDir, 1, 2, gametest::readFile(gametest::fixturePath("flow_top_row.xml")));
        auto gameRng = std::make_shared<std::mt19937>(77u + round);
        engine::setRandOverride([gameRng] { return (int)((*gameRng)() & 0x7fffffff); });
        // A new calendar day: the title's reward board comes with the first title.
        engine::setTimeOverride([] { return titletest::localNoon(2025, 6, 1); });
        {
            HeadlessOptions options;
            options.assetsDir = BA_TEST_ASSETS;
            options.dataDir = dataDir;
            // BA_MONKEY_GL=1: an offscreen GLES2 context, so lost contexts are real
            // ones (slow on a software renderer); otherwise the engine's side only.
            const char* gl = std::getenv("BA_MONKEY_GL");
            options.withGL = gl && *gl == '1';
            HeadlessHost host(options);
            host.launch(LaunchOptions());
            // The first round only warms the process-wide singletons and caches.
            const long roundBudget = round == 0 ? 200 : budget;
            for (int s = SCREEN_LOGO; s <= SCREEN_GAME; ++s) {
                SCOPED_TRACE(kScreenNames[s]);
                stormScreen(host, static_cast<MonkeyScreen>(s), roundBudget, 5000u + s + round * 100u, counts);
                if (HasFatalFailure()) return;
            }
            walkToAWin(host);
            if (HasFatalFailure()) return;
        }
        engine::clearRandOverride();
        engine::clearTimeOverride();
        gametest::resetAll();
        engine::TextureCache::getInstance()->removeAllTextures();
        if (round == 0) before = engine::Ref::liveCount();
        else EXPECT_EQ(engine::Ref::liveCount(), before) << "objects left after the storms' tear-down";
    }
    std::string figures;
    for (int s = 0; s < SCREEN_COUNT; ++s) figures += std::string(" ") + kScreenNames[s] + " " + std::to_string(counts.events[s]) + ";";
    std::printf("monkey events per screen:%s backgrounds %d, new surfaces %d, scene changes %d, comebacks %d; "
                "title frames under the reward board %ld, the exit confirmation %ld; "
                "game frames under the victory dialog %ld, the failure dialog %ld, the pause dialog %ld\n",
                figures.c_str(), counts.backgrounds, counts.surfaces, counts.fadeChanges, counts.comebacks,
                counts.rewardFrames, counts.exitFrames, counts.victoryFrames, counts.failureFrames, counts.pauseFrames);
    for (int s = SCREEN_LOGO; s <= SCREEN_GAME; ++s) EXPECT_GE(counts.events[s], budget) << kScreenNames[s];
    EXPECT_GT(counts.pauseFrames, 0) << "the storm never opened the pause dialog";
    EXPECT_GT(counts.rewardFrames, 0) << "the storm never met the title's reward board";
    EXPECT_GT(counts.exitFrames, 0) << "the storm never opened the exit confirmation";
    // A short storm seldom lets a level run to its end.
    if (budget >= 20000) {
        EXPECT_GT(counts.victoryFrames, 0) << "the storm never saw the victory dialog";
    }
}
