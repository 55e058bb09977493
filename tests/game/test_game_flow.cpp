// The end of a level through real shots: the win with its victory show, saved
// result, coins and dialog; the losses at the red line, by the empty launcher
// and by the bomb; the warnings; and what the dump says about all of it.
#include "game_harness.h"
#include <box2d/box2d.h>
#include "FailureDialog.h"
#include "FlowRules.h"
#include "LevelLayer.h"
#include "ScoreRules.h"
#include "VictoryDialog.h"
#include "engine/Audio.h"
#include "engine/Image.h"
#include "engine/AudioBackend.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/TouchDispatcher.h"
#include "engine/UserDefault.h"

using gametest::GameRun;
using gametest::childOfType;
using gametest::stepUntil;
using engine::Vec2;

namespace {
// The gameplay scene with the counters a test sets to reach states that real
// play reaches only after dozens of shots or with the special bubbles.
class FlowProbe : public gametest::TestLayer {
public:
    static FlowProbe* make() {
        FlowProbe* layer = new FlowProbe();
        if (layer->init()) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }
    void setShotsLeft(int n) { m_iCanShootNum = n; }
    void explodeBomb() { m_bBombExploded = true; }
    void setBombDelay(int seconds) { m_iBombDelayTime = seconds; }

protected:
    FlowProbe() : TestLayer(e_GamePattern_Story) {}
};

FlowProbe* runProbe(GameRun& run) {
    FlowProbe* probe = FlowProbe::make();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(probe);
    run.host->runScene(scene);
    run.layer = probe;
    return probe;
}

int flyingVictoryBubbles(gametest::TestLayer* layer) {
    int n = 0;
    for (engine::Node* child : layer->getChildren())
        if (dynamic_cast<BubbleSprite*>(child) && child->getZOrder() == 2) ++n;
    return n;
}

b2Vec2 firstKinematicVelocity(gametest::TestLayer* layer) {
    for (b2Body* b = layer->getWorld()->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_kinematicBody) return b->GetLinearVelocity();
    return b2Vec2(99.f, 99.f);
}

engine::NullAudioBackend* audio() { return engine::AudioEngine::getInstance()->getNullBackend(); }

bool played(const char* effect) {
    for (const auto& call : audio()->calls())
        if (call.op == "playEffect" && call.name == effect) return true;
    return false;
}
}  // namespace

// One shot clears flow_win (two bubbles of colour 1 and the shot of colour 1).
TEST(FlowVictory, ShotsLeftTurnIntoPointsThenTheDialogCountsUp) {
    struct Case {
        const char* name;
        int shotsBefore;  // the counter before the winning shot; the refill takes one
        bool doubleScore;
        int instant, flying, score;
        float dialogAfter;  // seconds from the win to the dialog
    };
    const Case cases[] = {
        // 25 left: 15 x 600 at once, ten bubbles of 600 (1200 doubled), the match's three at combo 1.
        {"25 left", 26, false, 9000, 10, 300 + 9000 + 6000, 0.5f + 3.2f},
        {"25 left, double score", 26, true, 9000, 10, 600 + 9000 + 12000, 0.5f + 3.2f},
        // Nothing left: no bubble flies, no countdown (T / 0), the dialog 1.2 s into the show.
        {"none left", 1, false, 0, 0, 300, 0.5f + 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run("flow_win.xml", 1, 1, [&] { g_bUseDoubleScore = c.doubleScore; });
        FlowProbe* layer = runProbe(run);
        bool stored = XmlManager::shareXmlManager()->SetLevelInfo();  // as level selection does
        run.waitForPlay();
        layer->setShotsLeft(c.shotsBefore);
        // A gain the store kept from an earlier win is never paid for this one.
        XmlManager::shareXmlManager()->m_iStarGain = 3;
        engine::UserDefault::getInstance()->setBoolForKey("HASOBSTACLE", true);  // not yet on disk
        const int coinsBefore = g_iCoin;
        Vec2 aim = run.aimAt(2, 3);
        ASSERT_TRUE(run.fire(aim.x, aim.y));
        ASSERT_GE(stepUntil(run, [&] { return layer->isVictory(); }, 60), 0);
        EXPECT_EQ(layer->getCanShootNum(), c.shotsBefore - 1);
        EXPECT_FALSE(engine::Director::getInstance()->getTouchDispatcher()->isRegistered(layer))
            << "no aiming once the board is clear";
        EXPECT_FALSE(layer->getPauseMenu()->isEnabled());
        EXPECT_EQ(layer->getReadySprite(), nullptr);
        EXPECT_EQ(layer->getHighLine(), nullptr);
        EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("HASOBSTACLE", true));
        EXPECT_FALSE(engine::UserDefault::getInstance()->isDirty()) << "the cleared key is on disk at once";
        const int matched = layer->getScoreNum();
        const float won = layer->flowEventTime("victory");

        // The show starts 0.5 s later with the surplus at once.
        run.host->step(31);
        EXPECT_EQ(layer->getScoreNum(), matched + c.instant);
        run.host->step(12);  // the first bubble has faded in after 0.2 s
        EXPECT_EQ(flyingVictoryBubbles(layer), c.flying);
        ASSERT_GE(stepUntil(run, [&] { return layer->flowEventTime("victoryDialog") >= 0.f; }, 400), 0);
        EXPECT_NEAR(layer->flowEventTime("victoryDialog") - won, c.dialogAfter, 2.5f / 60.f);
        EXPECT_EQ(layer->getScoreNum(), c.score);
        EXPECT_EQ(layer->getCanShootNum(), 0) << "the counter ran down during the show";
        EXPECT_EQ(flyingVictoryBubbles(layer), 0);

        int stars = starLevelFor(c.score, StarThresholds{layer->getOneStarScore(), layer->getTwoStarScore(),
                                                          layer->getThreeStarScore()});
        EXPECT_EQ(layer->getStarsEarned(), stars);
        VictoryDialog* dialog = dynamic_cast<VictoryDialog*>(layer->getChildByTag(2));
        ASSERT_TRUE(dialog != nullptr);
        EXPECT_EQ(dialog->getStarsNum(), stars);
        EXPECT_EQ(dialog->getZOrder(), 5);
        EXPECT_TRUE(layer->getGrayLayer()->isVisible());
        // A first win on a fresh record pays 50 a star; a store that cannot save pays nothing.
        int coins = stored && stars > 0 ? stars * 50 : 0;
        EXPECT_EQ(layer->getCoinsEarned(), coins);
        EXPECT_EQ(g_iCoin - coinsBefore, coins);

        // The count-up: 2500 a tick of 0.07 s, then the full score.
        std::vector<int> shown;
        for (int i = 0; i < 16 && (shown.empty() || shown.back() != c.score); ++i) {
            run.host->step(5);
            if (shown.empty() || shown.back() != dialog->getCurScore()) shown.push_back(dialog->getCurScore());
        }
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), c.score);
        if (c.score > 2500) {
            EXPECT_EQ(shown.front(), 2500);
        }
    }
}

TEST(FlowVictory, AWinTwicePaysOnceAndTheDumpTellsTheOutcome) {
    GameRun run("flow_win.xml", 1);
    bool stored = XmlManager::shareXmlManager()->SetLevelInfo();
    auto winOnce = [&]() {
        run.waitForPlay();
        Vec2 aim = run.aimAt(2, 3);
        EXPECT_TRUE(run.fire(aim.x, aim.y));
        return stepUntil(run, [&] { return run.layer->getStarsEarned() >= 0; }, 400) >= 0;
    };
    ASSERT_TRUE(winOnce());
    const int firstCoins = run.layer->getCoinsEarned();
    std::string dump = run.layer->dumpState();
    EXPECT_NE(dump.find("\"victory\":true,\"failure\":false"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"stars\":3"), std::string::npos) << "58 shots left are worth three stars";
    EXPECT_NE(dump.find("\"coinsEarned\":" + std::to_string(firstCoins)), std::string::npos);
    EXPECT_NE(dump.find("{\"name\":\"victory\",\"at\":"), std::string::npos);
    EXPECT_NE(dump.find("\"progress\":{\"story\":1,\"level\":1"), std::string::npos);
    EXPECT_EQ(firstCoins, stored ? 150 : 0);

    // The same level again, same three stars: nothing new, nothing paid.
    const int coins = g_iCoin;
    gametest::reopenLevel(run, 1, 1, "");
    XmlManager::shareXmlManager()->SetLevelInfo();
    ASSERT_TRUE(winOnce());
    EXPECT_EQ(run.layer->getStarsEarned(), 3);
    EXPECT_EQ(run.layer->getCoinsEarned(), 0);
    EXPECT_EQ(g_iCoin, coins);
}

// flow_top_row keeps its bubbles in the top row only, the row the scans used to
// leave out: such a board warned and lost never, whatever it passed.
TEST(FlowFailure, RedLineWarnsAt380AndLosesBelow230EvenInTheTopRow) {
    GameRun run("flow_top_row.xml", 1);
    run.waitForPlay();
    gametest::TestLayer* layer = run.layer;
    ASSERT_EQ(layer->getMaxRow(), 3);
    audio()->clearCalls();
    auto lowestY = [&] { return layer->calcCircleCenter(3, 2).y; };
    bool warnedAt380 = false, lineAt231 = false;
    int frames = stepUntil(run, [&] {
        float y = lowestY();
        if (y <= 380.f && y > 379.f) warnedAt380 = layer->getWarningFlashes() > 0;
        if (y >= 230.f && y <= 231.f) lineAt231 = layer->getRedLine()->isVisible() && !layer->isFailure();
        if (y >= 230.f) {
            EXPECT_FALSE(layer->isFailure()) << y;
        }
        return layer->isFailure();
    }, 4000);
    ASSERT_GE(frames, 0) << "the board passed the line and the level went on";
    EXPECT_TRUE(warnedAt380);
    EXPECT_TRUE(lineAt231) << "231 warns with the red line shown";
    float y = lowestY();
    EXPECT_LT(y, 230.f);
    EXPECT_GT(y, 229.7f) << "lost in the first frame below the line";
    EXPECT_STREQ(layer->getFailureCause(), "redLine");

    FailureDialog* dialog = childOfType<FailureDialog>(layer);
    ASSERT_TRUE(dialog != nullptr);
    EXPECT_EQ(dialog->getZOrder(), 5);
    EXPECT_EQ(dialog->getPosition(), Vec2(270, 880)) << "400 above its resting place";
    EXPECT_TRUE(played("music/effect/Lose.ogg"));
    EXPECT_TRUE(layer->getGrayLayer()->isVisible());
    EXPECT_FALSE(layer->getPauseMenu()->isEnabled());
    EXPECT_FLOAT_EQ(layer->getMoveSpeed(), 0.f);
    EXPECT_FLOAT_EQ(firstKinematicVelocity(layer).y, 0.f) << "the board stops where it is";
    EXPECT_EQ(gametest::childOfType<FailureDialog>(layer), dialog) << "a level ends once";
}

TEST(FlowFailure, EmptyLauncherLosesOnlyOnceTheLastShotHasSettled) {
    GameRun run("game_settle.xml", 1);
    FlowProbe* layer = runProbe(run);
    run.waitForCrawl();
    layer->setShotsLeft(0);  // ready and next are the last two bubbles
    ASSERT_TRUE(run.fire(100, 800));
    EXPECT_EQ(layer->getNextSprite(), nullptr);
    run.host->touchDown(440, 800);
    run.host->step(1);
    run.host->touchUp(440, 800);
    ASSERT_GE(stepUntil(run, [&] { return layer->getShootSprite() != nullptr; }, 60), 0);
    EXPECT_EQ(layer->getReadySprite(), nullptr) << "the launcher is empty";
    // The last shot flies, lands, and the launcher is marked dry a second after it left.
    int frames = stepUntil(run, [&] { return layer->isFailure(); }, 240);
    ASSERT_GE(frames, 0);
    EXPECT_GE(frames, 55) << "not while the last shot still flies";
    EXPECT_TRUE(layer->canShoot());
    EXPECT_FALSE(layer->existDynamicBody());
    EXPECT_STREQ(layer->getFailureCause(), "noShots");
}

TEST(FlowFailure, BombClockWarnsFarFromTheLineAndAnExplodedBombLoses) {
    GameRun run("game_settle.xml", 1);
    FlowProbe* layer = runProbe(run);
    run.waitForCrawl();
    EXPECT_EQ(layer->getWarningFlashes(), 0) << "the board is far from the line";
    layer->setBombDelay(21);
    run.host->step(10);
    EXPECT_EQ(layer->getWarningFlashes(), 0);
    layer->setBombDelay(20);
    run.host->step(1);
    EXPECT_EQ(layer->getWarningFlashes(), 1);
    EXPECT_TRUE(layer->getChildByTag(25) && layer->getChildByTag(26)) << "both flashes";
    EXPECT_FALSE(layer->getRedLine()->isVisible()) << "the bomb flashes, the line stays hidden";
    run.host->step(130);  // one flash lasts 2.1 s, the next starts the frame after
    EXPECT_EQ(layer->getWarningFlashes(), 2);

    engine::UserDefault::getInstance()->setBoolForKey("HASOBSTACLE", true);  // not yet on disk
    layer->explodeBomb();
    run.host->step(1);
    EXPECT_TRUE(layer->isFailure());
    EXPECT_STREQ(layer->getFailureCause(), "bomb");
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("HASOBSTACLE", true));
    EXPECT_FALSE(engine::UserDefault::getInstance()->isDirty()) << "the cleared key is on disk at once";
    // Once lost, the pause button's path does nothing.
    layer->pauseCallBack(nullptr);
    EXPECT_FALSE(layer->isPaused());
    EXPECT_EQ(layer->getChildByTag(5), nullptr);
    std::string dump = layer->dumpState();
    EXPECT_NE(dump.find("\"failure\":true"), std::string::npos);
    EXPECT_NE(dump.find("\"failureCause\":\"bomb\""), std::string::npos);
    EXPECT_NE(dump.find("{\"name\":\"failure\",\"at\":"), std::string::npos);
}

TEST(FlowFailure, AnUnloadedLevelIsNeitherWonNorLost) {
    GameRun run("", 1, 99);  // no such level: only the ceiling's placeholders
    run.waitForPlay();
    run.host->step(120);  // the idle wobble ran on bounds that hold no row
    EXPECT_FALSE(run.layer->isVictory());
    EXPECT_FALSE(run.layer->isFailure());
}

TEST(FlowFailure, LeftTenBannerRisesOnceAndNeverOverAnOutcome) {
    GameRun run("game_settle.xml", 1);
    FlowProbe* layer = runProbe(run);
    run.waitForCrawl();
    layer->setShotsLeft(11);
    run.host->touchDown(100, 800);
    run.host->step(1);
    run.host->touchUp(100, 800);
    ASSERT_GE(stepUntil(run, [&] { return layer->getChildByTag(39) != nullptr; }, 60), 0) << "fired, refilled";
    ASSERT_EQ(layer->getCanShootNum(), 10);
    engine::Node* banner = layer->getChildByTag(39);
    EXPECT_EQ(banner->getPosition(), Vec2(270, 0));
    // Up from the bottom edge in 0.5 s, open in 0.5 s, then the title pulses in it.
    run.host->step(15);
    EXPECT_GT(banner->getPositionY(), 100.f) << "on its way up";
    EXPECT_LT(banner->getPositionY(), 410.f);
    ASSERT_GE(stepUntil(run, [&] { return banner->getChildrenCount() == 1; }, 90), 0);
    EXPECT_FLOAT_EQ(banner->getPositionY(), 410.f);
    EXPECT_FLOAT_EQ(banner->getScaleY(), 1.f);
    EXPECT_GE(stepUntil(run, [&] { return layer->getChildByTag(39) == nullptr; }, 40), 20) << "0.1 s, then 0.3 s out";
    EXPECT_EQ(layer->getLeftTenWarnings(), 1);
    // Decided levels show no banner.
    layer->explodeBomb();
    run.host->step(1);
    layer->playLeftTenShootBubble();
    EXPECT_EQ(layer->getChildByTag(39), nullptr);
    EXPECT_EQ(layer->getLeftTenWarnings(), 1);
}

namespace {
// Mean brightness of a screenshot; -1 when it cannot be read.
double meanBrightness(const std::string& png) {
    engine::ImageData image;
    if (!engine::decodeImageFile(png, image) || image.empty()) return -1.0;
    double sum = 0.0;
    size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    for (size_t i = 0; i < pixels; ++i) sum += image.rgba[i * 4] + image.rgba[i * 4 + 1] + image.rgba[i * 4 + 2];
    return sum / (3.0 * static_cast<double>(pixels));
}
}  // namespace

// A run whose host draws: the harness's host is swapped for one with an
// offscreen GL context on the same writable directory, and the probe scene runs
// in it. False when the machine has no such context.
bool drawingProbe(GameRun& run, FlowProbe*& layer) {
    HeadlessOptions options;
    options.assetsDir = BA_TEST_ASSETS;
    options.dataDir = run.dataDir;
    options.withGL = true;
    run.host.reset();
    run.host.reset(new HeadlessHost(options));
    if (!run.host->hasGL()) return false;
    engine::setRandOverride([] { return gametest::pinnedRand(); });
    engine::setTimeOverride([] { return static_cast<time_t>(1700000000); });
    XmlManager::shareXmlManager()->m_iCurStory = 1;
    XmlManager::shareXmlManager()->m_iCurLevel = 1;
    loadGameSheets();
    layer = runProbe(run);
    return true;
}

void tap(GameRun& run, float x, float y) {
    run.host->touchDown(x, y);
    run.host->step(1);
    run.host->touchUp(x, y);
    run.host->step(1);
}

// Pictures of real play for the eye, left in the test's working directory
// (flow_*.png): the pause dialog, the victory dialog with three stars and the
// failure dialog, each over the field dimmed against the same scene in play.
TEST(FlowScreens, VictoryFailureAndPauseOverTheDimmedField) {
    {
        GameRun run("flow_win.xml", 1);
        FlowProbe* layer = nullptr;
        if (!drawingProbe(run, layer)) GTEST_SKIP() << "no offscreen GLES2 context: no screenshots";
        run.waitForPlay();
        ASSERT_TRUE(run.host->screenshot("flow_play.png"));
        const double play = meanBrightness("flow_play.png");
        ASSERT_GT(play, 0.0);

        tap(run, 55, 920);  // the pause button
        ASSERT_TRUE(layer->isPaused());
        run.host->step(60);
        ASSERT_TRUE(run.host->screenshot("flow_pause.png"));
        EXPECT_LT(meanBrightness("flow_pause.png"), play * 0.8) << "the field is dimmed";
        layer->pauseCallBack(nullptr);
        run.host->step(60);

        Vec2 aim = run.aimAt(2, 3);
        ASSERT_TRUE(run.fire(aim.x, aim.y));
        ASSERT_GE(stepUntil(run, [&] { return layer->getStarsEarned() >= 0; }, 400), 0);
        EXPECT_EQ(layer->getStarsEarned(), 3);
        run.host->step(120);  // the slide and the three stars
        ASSERT_TRUE(run.host->screenshot("flow_victory.png"));
        EXPECT_LT(meanBrightness("flow_victory.png"), play * 0.8);
    }
    {
        GameRun run("flow_top_row.xml", 1);
        FlowProbe* layer = nullptr;
        ASSERT_TRUE(drawingProbe(run, layer));
        run.waitForPlay();
        ASSERT_TRUE(run.host->screenshot("flow_play.png"));
        const double play = meanBrightness("flow_play.png");
        layer->explodeBomb();
        run.host->step(90);  // the dialog slides down in 0.7 s
        ASSERT_TRUE(layer->isFailure());
        ASSERT_TRUE(run.host->screenshot("flow_failure.png"));
        EXPECT_LT(meanBrightness("flow_failure.png"), play * 0.8);
    }
}

// Once a level is over, the back key does what the end dialog's level-selection button does.
TEST(FlowEnd, BackOnTheVictoryOrFailureDialogGoesToLevelSelection) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "victory" : "failure");
        GameRun run(win ? "flow_win.xml" : "game_settle.xml", 1);
        FlowProbe* layer = runProbe(run);
        run.waitForPlay();
        if (win) {
            run.host->touchDown(270.f, 900.f);
            run.host->step(1);
            run.host->touchUp(270.f, 900.f);
        } else {
            layer->explodeBomb();
        }
        auto dialogUp = [&] {
            return win ? childOfType<VictoryDialog>(layer) != nullptr : childOfType<FailureDialog>(layer) != nullptr;
        };
        ASSERT_GE(stepUntil(run, dialogUp, 900), 0);
        run.host->step(60);
        run.host->pressBack();
        run.host->step(90);  // the 1 s fade
        engine::Scene* now = engine::Director::getInstance()->getRunningScene();
        ASSERT_NE(now, nullptr);
        bool levels = false;
        for (engine::Node* child : now->getChildren()) levels = levels || dynamic_cast<LevelLayer*>(child);
        EXPECT_TRUE(levels) << "back on the end dialog did not reach level selection";
    }
}
