// The gameplay scene around the shots: level loading and its failures, the
// launcher's colours and shot count, stars on the bar, aiming edge cases, the
// host event, the dump and a scripted run that must repeat bit for bit.
#include "game_harness.h"
#include "Base64.h"
#include "GameProgress.h"
#include "LevelCopy.h"
#include "StartLayer.h"
#include "engine/Log.h"
#include "engine/SpriteBatchNode.h"
#include <set>

using gametest::GameRun;
using engine::Vec2;

// Each row breaks loading at a different point, yet all must end in the same fallback: getMaxRow()
// is -1, so the ceiling lands on row 0 (in a loaded level it stands at getMaxRow() + 1), and play
// still starts.
TEST(GameScene, LevelFailuresStillBuildAPlayableScene) {
    struct Case { const char* name; std::string file; int story, level; const char* logLine; };
    const Case cases[] = {
        {"no decoded copy and no asset", "", 1, 99, "file not exist"},
        {"unknown story", "", 9, 1, "file name error!!!!!!!!"},
        {"not xml", "garbage", 1, 1, "RootElement is null"},
        {"ceiling outside the grid", "<L><MinCol>0</MinCol><MaxCol>59</MaxCol></L>", 1, 1, "level rejected"},
    };
    for (const Case& c : cases) {
        // Story, level and switches are process-wide, so each case has to start from a reset or it
        // would inherit the one before.
        gametest::resetAll();
        // The capture begins before the scene is built, because the messages checked below come
        // from loading.
        engine::LogCapture log;
        std::string dir = gametest::makeTempDir();
        // An empty text places no decoded copy, which leaves the loader with the asset directory
        // alone.
        if (!c.file.empty()) gametest::placeDecodedLevel(dir, 1, c.level, c.file);
        HeadlessOptions options;
        options.assetsDir = BA_TEST_ASSETS;
        options.dataDir = dir;
        HeadlessHost host(options);
        XmlManager::shareXmlManager()->m_iCurStory = c.story;
        XmlManager::shareXmlManager()->m_iCurLevel = c.level;
        engine::Scene* scene = GameLayer::scene(e_GamePattern_Story);
        GameLayer* layer = GameLayer::findIn(scene);
        ASSERT_TRUE(layer) << c.name;
        host.runScene(scene);
        // 200 frames at 60 a second are 3.3 s, enough to pass the start sequence, after which
        // isGameRunning() must hold.
        host.step(200);
        EXPECT_TRUE(log.contains(c.logLine)) << c.name;
        EXPECT_EQ(layer->getMaxRow(), -1) << c.name;
        // Only the ceiling's placeholders, on row 0, no high line, an empty launcher.
        for (int col = 0; col < BOARD_COLS; ++col) EXPECT_TRUE(layer->spriteAt(0, col) != nullptr) << c.name;
        // In a loaded level a ceiling cell carries the code CELL_ANCHOR; here the placeholders
        // have a sprite but no code at all.
        EXPECT_TRUE(layer->bubbleAt(0, 0).vecFlag.empty()) << c.name;
        EXPECT_EQ(layer->getReadySprite(), nullptr) << c.name;
        EXPECT_TRUE(layer->isGameRunning()) << c.name;
    }
    gametest::resetAll();
}

namespace {
// One play of Forest 3 over the given asset and data directories: the board's
// top row and the codes of one cell, with what the log said.
struct Play {
    int maxRow = -1;
    std::vector<int> cell24;
    // Matches a part of a single line, so a text spread over two log lines is not found.
    bool logged(const std::string& text) const {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> log;
};

// Acts as one complete application run: the game state is reset at the end, while the files in
// dataDir stay. Calls with the same directories therefore see the copy that the previous call
// left, which is what the test below builds on.
Play playForest3(const std::string& assets, const std::string& dataDir) {
    engine::LogCapture capture;
    HeadlessOptions options;
    options.assetsDir = assets;
    options.dataDir = dataDir;
    Play play;
    {
        // The host has its own block so that it is gone before the log is read and the state
        // reset; what is needed from the layer is copied into play first.
        HeadlessHost host(options);
        XmlManager::shareXmlManager()->m_iCurStory = 1;
        XmlManager::shareXmlManager()->m_iCurLevel = 3;
        engine::Scene* scene = GameLayer::scene(e_GamePattern_Story);
        GameLayer* layer = GameLayer::findIn(scene);
        host.runScene(scene);
        host.step(1);
        play.maxRow = layer->getMaxRow();
        play.cell24 = layer->bubbleAt(2, 4).vecFlag;
    }
    play.log = capture.lines();
    gametest::resetAll();
    return play;
}
}  // namespace

// The shipped level is decoded once into the writable directory, and again only
// when the shipped file is not the one the copy was made from.
TEST(GameScene, LevelCopyIsDecodedOnceAndAgainAfterTheShippedLevelChanged) {
    // playForest3 resets only on its way out, so the first call needs a clean start from here.
    gametest::resetAll();
    std::string assets = gametest::makeTempDir();
    std::string dataDir = gametest::makeTempDir();
    // The paths are joined without a separator, so makeTempDir() has to return a directory that
    // ends in one.
    std::string shipped = assets + "LevelData/Forest/Forest_3.xml";
    std::string copy = dataDir + "Forest_3.xml";
    std::string match = gametest::readFile(gametest::fixturePath("game_match.xml"));
    std::string specials = gametest::readFile(gametest::fixturePath("game_specials.xml"));
    engine::FileUtils::createDirectories(assets + "LevelData/Forest");
    // The shipped file is Base64 while the copy is plain XML, so comparing the copy with match
    // proves that it was decoded.
    gametest::writeFile(shipped, base64Encode(match));

    Play first = playForest3(assets, dataDir);
    EXPECT_EQ(gametest::readFile(copy), match);
    EXPECT_EQ(first.maxRow, 4);
    EXPECT_EQ(first.cell24, (std::vector<int>{2, CELL_SHELL}));

    // Unchanged shipped file: the copy is not written again (an edit to it survives).
    const std::string cell = "<Row>2</Row><Col>4</Col><Flags><Flag>2</Flag>";
    std::string edited = match;
    // Without this check a changed fixture would give npos, and replace() would throw instead of
    // the test failing with a clear message.
    ASSERT_NE(edited.find(cell), std::string::npos);
    edited.replace(edited.find(cell), cell.size(), "<Row>2</Row><Col>4</Col><Flags><Flag>5</Flag>");
    // Only the copy differs now. Reading {5, CELL_SHELL} at row 2, column 4 is possible only if
    // the copy was loaded as it stands; a fresh decode would bring back the 2.
    gametest::writeFile(copy, edited);
    EXPECT_EQ(playForest3(assets, dataDir).cell24, (std::vector<int>{5, CELL_SHELL}));
    EXPECT_EQ(gametest::readFile(copy), edited);

    // An update changed the shipped level: the next load plays the new board.
    gametest::writeFile(shipped, base64Encode(specials));
    // The two boards are told apart by their top row: 4 for game_match.xml, 3 for
    // game_specials.xml.
    Play updated = playForest3(assets, dataDir);
    EXPECT_EQ(gametest::readFile(copy), specials);
    EXPECT_EQ(updated.maxRow, 3);
    EXPECT_TRUE(updated.logged("decoding it again"));

    // A copy an older version made has no record: it counts as stale.
    std::remove((copy + kLevelCopyRecordSuffix).c_str());
    // The old board goes back into the copy, so a top row of 3 can only come from decoding the
    // shipped file again; loading this copy would give 4.
    gametest::writeFile(copy, edited);
    EXPECT_EQ(playForest3(assets, dataDir).maxRow, 3);
    EXPECT_EQ(gametest::readFile(copy), specials);

    // A shipped file that is no level, or none at all: the copy stays, the log says so.
    struct Bad { const char* name; bool remove; std::string text; };
    const Bad bad[] = {{"not a level", false, base64Encode("garbage")},
                       {"ceiling outside the grid", false, base64Encode("<L><MinCol>0</MinCol><MaxCol>59</MaxCol></L>")},
                       {"missing", true, ""}};
    // The copy holds the specials board throughout, so every pass must still find top row 3. The
    // case that deletes the shipped file ignores its text.
    for (const Bad& b : bad) {
        if (b.remove) std::remove(shipped.c_str());
        else gametest::writeFile(shipped, b.text);
        Play kept = playForest3(assets, dataDir);
        EXPECT_EQ(gametest::readFile(copy), specials) << b.name;
        EXPECT_EQ(kept.maxRow, 3) << b.name;
        EXPECT_TRUE(kept.logged("keeping the decoded copy")) << b.name;
    }
    gametest::resetAll();
}

// The set must match exactly: a colour from higher up fails the test, and so does one of the four
// that never turns up in the draws.
TEST(GameScene, LauncherOffersOnlyColoursOfTheLowestRows) {
    GameRun run("game_colours.xml", -1);
    run.waitForPlay();
    // Being static, the counter can be used by a lambda without captures and stays valid for as
    // long as the override is installed.
    static time_t clock = 1;
    engine::setTimeOverride([] { return clock++; });  // a new seed for every refill
    std::set<int> seen;
    // Each refill moves next into ready and draws a new next, so 40 rounds look at about 41
    // different bubbles. The shot count only falls from 59 to 19, so neither place runs empty.
    for (int i = 0; i < 40; ++i) {
        run.layer->creatNextBubbleSprite();
        for (BubbleSprite* s : {run.layer->getReadySprite(), run.layer->getNextSprite()}) {
            ASSERT_TRUE(s != nullptr);
            seen.insert(s->getSpriteFlag());
        }
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4})) << "colour 0 stands only above the first four colours";
}

// Drains the launcher by calling the refill directly, without firing. The count reaches 0 before
// the launcher is empty: two further refills clear first next and then ready, and the count must
// not go below 0 meanwhile.
TEST(GameScene, SixtyShotsAndTheLastTenWarningOnce) {
    GameRun run("game_match.xml", 1);
    EXPECT_EQ(run.layer->getCanShootNum(), 59) << "the set-up fills ready and next";
    run.waitForPlay();
    // 49 refills take the count from 59 to exactly 10, the value at which the warning is due; the
    // last check of the test shows that it is not repeated on the way to 0.
    for (int i = 0; i < 49; ++i) run.layer->creatNextBubbleSprite();
    EXPECT_EQ(run.layer->getCanShootNum(), 10);
    EXPECT_EQ(run.layer->getLeftTenWarnings(), 1);
    for (int i = 0; i < 10; ++i) run.layer->creatNextBubbleSprite();
    EXPECT_EQ(run.layer->getCanShootNum(), 0);
    EXPECT_TRUE(run.layer->getNextSprite() != nullptr);
    run.layer->creatNextBubbleSprite();  // the last next bubble moves in, none follows
    EXPECT_TRUE(run.layer->getReadySprite() != nullptr);
    EXPECT_EQ(run.layer->getNextSprite(), nullptr);
    run.layer->creatNextBubbleSprite();
    EXPECT_EQ(run.layer->getReadySprite(), nullptr) << "the launcher empties";
    EXPECT_EQ(run.layer->getCanShootNum(), 0);
    EXPECT_EQ(run.layer->getLeftTenWarnings(), 1);
}

TEST(GameScene, StarThresholdsAndTheBarsStars) {
    GameRun run("game_typical.xml", 1);  // 102 bubbles: (102 + 60) x 100/200/400
    EXPECT_EQ(run.layer->getOneStarScore(), 16200);
    EXPECT_EQ(run.layer->getTwoStarScore(), 32400);
    EXPECT_EQ(run.layer->getThreeStarScore(), 64800);
    GameProgress* bar = run.layer->getGameProgress();
    ASSERT_TRUE(bar != nullptr);
    struct Step { int bubbles; int stars; };
    int scored = 0;
    // The steps sit on both sides of the limits, which are inclusive: 161 bubbles make 16100
    // points and no star, 162 make 16200 and the first. 323 and 324 do the same for the second
    // star, and 648 x 100 is exactly 64800.
    for (const Step& s : {Step{161, 0}, Step{162, 1}, Step{323, 1}, Step{324, 2}, Step{648, 3}}) {
        // scored carries over between the steps, so only the difference is added: 161 bubbles,
        // then 1, then 161, 1 and 324.
        for (; scored < s.bubbles; ++scored) run.layer->calcSpriteScore(Vec2(270, 600));
        EXPECT_EQ(run.layer->getScoreNum(), scored * 100);
        EXPECT_EQ(bar->getStarLevel(), s.stars) << scored * 100;
    }
}

TEST(GameScene, AimingEdgeCases) {
    GameRun run("game_settle.xml", 1);
    run.waitForCrawl();
    // On the launch point there is no direction: nothing becomes NaN.
    run.host->touchDown(270, 180);
    // With the finger on the launch point the aim vector has length zero, and dividing by that
    // length would give NaN in the angle and the velocity.
    run.host->step(3);
    EXPECT_TRUE(std::isfinite(run.layer->getAimAngle()));
    EXPECT_TRUE(std::isfinite(run.layer->getShootVelocity().x));
    EXPECT_TRUE(std::isfinite(run.layer->getShootVelocity().y));
    run.host->touchUp(270, 180);
    run.host->step(30);
    EXPECT_EQ(run.layer->getShootSprite(), nullptr) << "a release below the line does not fire";
    // Straight up: five dots 30 px apart; the release at y 229.9 does not fire, at 230 it does.
    run.host->touchDown(270, 600);
    // The dots start from the launch point at y 180, so the first two stand at 180 + 30 = 210 and
    // 240.
    run.host->step(2);
    engine::SpriteBatchNode* dots = run.layer->getAimLine();
    EXPECT_TRUE(dots->isVisible());
    EXPECT_EQ(dots->getChildrenCount(), 5u);
    const auto& path = run.layer->getDrawPoints();
    ASSERT_GE(path.size(), 2u);
    EXPECT_FLOAT_EQ(path[0].y, 210.f);
    EXPECT_FLOAT_EQ(path[1].y, 240.f);
    // The touch began high above the line, so this shows that the point of release decides, not
    // the point where the finger came down.
    run.host->touchUp(270, 229.9f);
    run.host->step(30);
    EXPECT_EQ(run.layer->getShootSprite(), nullptr);
    EXPECT_TRUE(run.fire(270, 230));
}

TEST(GameScene, SightLineShowsEighteenDotsAndMirrorsAtTheWall) {
    GameRun run("game_settle.xml", 1, 1, [] { g_bUseSightLine = true; });
    run.waitForCrawl();
    // From (270, 180) this aim moves about 26 px left for each 30 px of path. The ninth point is
    // then near x 36 and the tenth would pass the margin at 27.5, so the turn falls well within
    // the first 18 points.
    run.host->touchDown(60, 300);  // towards the left wall
    run.host->step(2);
    const auto& path = run.layer->getDrawPoints();
    ASSERT_GE(path.size(), 18u);
    // The first 18 points are candidates; those in the wall margin get no dot.
    size_t inside = 0;
    // Adds the comparison as 0 or 1. The margin is one bubble radius, 27.5 px, from each side of
    // the 540 px wide screen.
    for (size_t i = 0; i < 18; ++i) inside += path[i].x >= 27.5f && path[i].x <= 512.5f;
    EXPECT_EQ(run.layer->getAimLine()->getChildrenCount(), inside);
    EXPECT_GE(inside, 16u);
    bool mirrored = false;
    // The aim starts to the left, so a single step to the right anywhere on the path can only come
    // from the mirroring.
    for (size_t i = 1; i < path.size(); ++i) mirrored = mirrored || path[i].x > path[i - 1].x;
    EXPECT_TRUE(mirrored) << "after the wall the dots head right again";
    run.host->touchUp(60, 300);
}

// The bubbles are compared by pointer, not by colour: ready and next may share a colour, and a
// swap would then not show.
TEST(GameScene, SwapOnlyWhileTheLauncherMayFire) {
    GameRun run("game_settle.xml", 2);
    BubbleSprite* ready = run.layer->getReadySprite();
    BubbleSprite* next = run.layer->getNextSprite();
    run.host->step(10);  // play not running yet: no touches, no swap
    // Calling the method directly leaves touch handling out of it, so the refusal has to come from
    // the method itself.
    run.layer->changeShootReadySprite();
    EXPECT_EQ(run.layer->getReadySprite(), ready);
    run.waitForPlay();
    // The tap is at y 120, below the firing line at 230, so it swaps the two bubbles without also
    // firing one.
    run.host->touchDown(320, 120);
    run.host->touchUp(320, 120);
    run.host->step(1);
    EXPECT_EQ(run.layer->getReadySprite(), next);
    EXPECT_EQ(run.layer->getNextSprite(), ready);
}

TEST(GameScene, HostHearsTheGameEvent) {
    std::vector<std::pair<int, std::string>> events;
    // Set before the GameRun, because the event is sent while the run is being set up and a later
    // observer would miss it.
    StartLayer::setNotifyObserver([&](int code, const std::string& text) { events.push_back({code, text}); });
    engine::LogCapture log;
    {
        GameRun run("game_settle.xml", 1);
    }
    // The observer holds a reference to the local events list and must be taken out before that
    // list goes out of scope.
    StartLayer::setNotifyObserver(nullptr);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, 4);
    EXPECT_EQ(events[0].second, "Game");
    EXPECT_TRUE(log.contains("jni:No This Method"));
}

namespace {
// Builds a whole run from nothing, fires six shots to both sides and returns the dump as text, so
// the result outlives the run. The last 120 frames give the final shot 2 s to play out.
std::string scriptedRun() {
    GameRun run("game_typical.xml", -1);
    run.waitForCrawl();
    const Vec2 shots[] = {{270, 700}, {120, 500}, {450, 520}, {40, 420}, {500, 380}, {300, 800}};
    for (const Vec2& s : shots) run.fire(s.x, s.y);
    run.host->step(120);
    return run.layer->dumpState();
}
}  // namespace

TEST(GameScene, ScriptedRunEndsInTheSameDumpEveryTime) {
    std::string first = scriptedRun();
    // The second run shares the process with the first, so any state that leaks from one into the
    // other shows up as a different dump.
    std::string second = scriptedRun();
    EXPECT_EQ(first, second);
    // The set-up leaves 59 and each of the six shots takes one: 59 - 6 = 53.
    EXPECT_NE(first.find("\"shotsLeft\":53"), std::string::npos) << first.substr(0, 120);
    // Every non-empty cell in board order, the ceiling included.
    EXPECT_EQ(first.find("{\"minRow\":"), 0u);
    EXPECT_NE(first.find("{\"row\":16,\"col\":8,\"codes\":[20]}"), std::string::npos);
    EXPECT_NE(first.find("\"victory\":false,\"failure\":false"), std::string::npos);
}

// The launcher takes its colours from the board, and this one has none to offer. Both places must
// then stay empty, while the count still drops to 59 as in any other level.
TEST(GameScene, OnlySpecialsOnTheBoardGiveNoBubbleAndNoDivisionByZero) {
    GameRun run("game_specials.xml", 5);
    EXPECT_EQ(run.layer->getBombs().size(), 1u);
    ASSERT_EQ(run.layer->getFrozen().size(), 1u);
    EXPECT_EQ(run.layer->getFrozen()[0].nRow, 3);
    EXPECT_EQ(run.layer->getFrozen()[0].nCol, 3);
    EXPECT_EQ(run.layer->getReadySprite(), nullptr);
    EXPECT_EQ(run.layer->getNextSprite(), nullptr);
    EXPECT_EQ(run.layer->getCanShootNum(), 59);
    run.waitForPlay();
    // The aim is far above the line at y 230, so the height cannot be the reason that no shot
    // leaves.
    EXPECT_FALSE(run.fire(270, 600, 60)) << "nothing to fire";
    EXPECT_EQ(run.layer->getShootSprite(), nullptr);
}

TEST(GameScene, TearDownWhileARemovalIsQueuedLeavesNothingBehind) {
    // The run is a local of the lambda, so it is torn down at the closing brace, while the removal
    // steps of the landing frame are still waiting.
    auto playUntilLanding = [] {
        GameRun run("game_cluster.xml", 2);
        run.waitForCrawl();
        Vec2 aim = run.aimAt(5, 5);
        run.host->touchDown(aim.x, aim.y);
        run.host->step(1);
        run.host->touchUp(aim.x, aim.y);
        // The shot sprite is null before the launch as well as after the landing. Only a null that
        // follows a flight marks the landing, so the flight has to be remembered.
        bool flew = false;
        // At most 240 frames, or 4 s, so that a shot that never lands ends in a failed check and
        // not in an endless loop.
        for (int i = 0; i < 240; ++i) {
            run.host->step(1);
            flew = flew || run.layer->getShootSprite();
            if (flew && !run.layer->getShootSprite()) break;
        }
        // The landing frame has queued the removal steps; the scene goes now.
        EXPECT_TRUE(run.empty(5, 6)) << "the matched cells are emptied at once";
        EXPECT_TRUE(run.layer->spriteAt(5, 6) != nullptr) << "their sprites wait for the next frame";
    };
    playUntilLanding();  // warms the process-wide singletons
    // Taken after a first full pass, since objects made once and kept for the whole process would
    // otherwise count as left behind.
    long before = engine::Ref::liveCount();
    playUntilLanding();
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST(GameScene, LaunchByNamePlaysAScriptOnTheShippedFirstLevel) {
    std::string asset = std::string(BA_TEST_ASSETS) + "/LevelData/Forest/Forest_1.xml";
    if (!engine::FileUtils::getInstance()->isFileExist(asset)) GTEST_SKIP() << "no generated level assets";
    gametest::resetAll();
    std::string dataDir = gametest::makeTempDir();
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.loadFile(gametest::fixturePath("game_shots.txt"), error)) << error;
    {
        HeadlessOptions options;
        options.assetsDir = BA_TEST_ASSETS;
        options.dataDir = dataDir;
        HeadlessHost host(options);
        // The script is handed over before the launch, so that its shots are in place from the
        // first frame on.
        host.setInputScript(script);
        LaunchOptions launch;
        launch.scene = "game";
        launch.story = 1;
        launch.level = 1;
        host.launch(launch);
        host.step(560);
        // launch() is given only names, so the layer has to be looked up in the scene that is
        // running.
        GameLayer* layer = GameLayer::findIn(engine::Director::getInstance()->getRunningScene());
        ASSERT_TRUE(layer != nullptr);
        EXPECT_GT(layer->getMaxRow(), 0);
        EXPECT_EQ(layer->getCanShootNum(), 56) << "three scripted shots";
        std::string dumpPath = dataDir + "dump.json";
        ASSERT_TRUE(writeStateDump(dumpPath));
        // No frame is stepped between writing the file and this call, so both describe the same
        // state; the file only adds a line end.
        EXPECT_EQ(gametest::readFile(dumpPath), layer->dumpState() + "\n");
    }
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(dataDir + "Forest_1.xml")) << "decoded copy";
    gametest::resetAll();
}

TEST(GameScene, EnteringOpensTheSceneChangeGate) {
    // The gate is closed through the run's set-up callback, so finding it open two frames later
    // shows that entering the scene opened it.
    GameRun run("game_settle.xml", 1, 1, [] { g_bAllowedExit = false; });
    run.host->step(2);
    EXPECT_TRUE(g_bAllowedExit);
}
