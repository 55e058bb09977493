// Test harness for real shots: a headless host, a fixture level placed as the
// decoded copy of story 1, pinned clock and random numbers, and helpers that
// aim, fire and wait for the board to settle.
#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "BubbleSprite.h"
#include "GameGlobals.h"
#include "BoardGeometry.h"
#include "ShotRules.h"
#include "GameLayer.h"
#include "GameReset.h"
#include "GameScene.h"
#include "LevelCopy.h"
#include "LevelCopyRecord.h"
#include "StoryNames.h"
#include "XmlManager.h"
#include "game_test_layer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "headless/HeadlessHost.h"

namespace gametest {

inline std::string fixturePath(const std::string& name) {
    return std::string(BA_TEST_FIXTURES) + "/levels/" + name;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}


inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Every piece of game and engine state back to its state at load, so no run sees
// what the one before it left.
inline void resetAll() {
    resetApplication();
}

// Places `xml` in `dataDir` as the decoded copy of <story>_<level>, recorded as made
// from the shipped asset of that name (when the asset tree has one), so the game
// plays the copy instead of decoding the shipped level over it.
inline void placeDecodedLevel(const std::string& dataDir, int story, int level, const std::string& xml) {
    std::string name = std::string(storyName(story)) + "_" + std::to_string(level) + ".xml";
    writeFile(dataDir + name, xml);
    std::string shipped = readFile(std::string(BA_TEST_ASSETS) + "/LevelData/" + storyName(story) + "/" + name);
    if (!shipped.empty()) writeFile(dataDir + name + kLevelCopyRecordSuffix, formatLevelCopyRecord(shipped));
}

inline std::string makeTempDir() {
    char tmpl[] = "/tmp/bubble-ark-game-XXXXXX";
    char* dir = mkdtemp(tmpl);
    return dir ? std::string(dir) + "/" : std::string("/tmp/");
}

// The value every rand() call returns while a run lives: the launcher then
// picks colour candidate [value % n], and a value that is not a multiple of 30
// never hands out a free prop.
inline int& pinnedRand() {
    static int s_value = 1;
    return s_value;
}

// Aim point that leads the board: the cell's centre now, moved by how far the
// board descends while the shot flies there at 1800 px/s (the launcher's get-ready
// animation, about 14 frames, comes first).
inline engine::Vec2 leadAim(const GameLayer* layer, int row, int col) {
    BoardPoint target = calcCellCenter(row, col, layer->getScrollOffset());
    float flight = std::hypot(target.x - kLaunchX, target.y - kLaunchY) / 1800.f;
    float lead = (14.f / 60.f + flight) * layer->getMoveSpeed() * kPixelsPerMetre;
    return engine::Vec2(target.x, target.y + lead);
}

struct GameRun {
    std::string dataDir;
    std::unique_ptr<HeadlessHost> host;
    TestLayer* layer = nullptr;

    // Places `levelXml` (fixture file name, or empty for none) as Forest_<level>.xml
    // in a fresh writable directory and opens the gameplay scene on it. `withGL`
    // draws into an offscreen GLES2 context for screenshots (hasGL() says whether
    // one could be made; without it no scene is opened).
    explicit GameRun(const std::string& levelXml, int randValue = 1, int level = 1,
                     const std::function<void()>& beforeScene = nullptr, bool withGL = false) {
        resetAll();
        if (beforeScene) beforeScene();
        dataDir = makeTempDir();
        if (!levelXml.empty()) placeDecodedLevel(dataDir, 1, level, readFile(fixturePath(levelXml)));
        pinnedRand() = randValue;
        if (randValue >= 0) engine::setRandOverride([] { return pinnedRand(); });
        else engine::clearRandOverride();
        engine::setTimeOverride([] { return static_cast<time_t>(1700000000); });
        HeadlessOptions options;
        options.assetsDir = BA_TEST_ASSETS;
        options.dataDir = dataDir;
        options.withGL = withGL;
        host.reset(new HeadlessHost(options));
        if (withGL && !host->hasGL()) return;
        XmlManager::shareXmlManager()->m_iCurStory = 1;
        XmlManager::shareXmlManager()->m_iCurLevel = level;
        loadGameSheets();
        engine::Scene* scene = TestLayer::scene(e_GamePattern_Story);
        layer = TestLayer::findIn(scene);
        host->runScene(scene);
    }

    ~GameRun() {
        host.reset();
        engine::clearRandOverride();
        engine::clearTimeOverride();
        resetAll();
    }

    bool hasGL() const { return host && host->hasGL(); }

    // Writes a screenshot to DIR/NAME (DIR made in the test's working directory)
    // and checks it decodes at the design size.
    void screenshot(const std::string& dir, const std::string& name) {
        mkdir(dir.c_str(), 0755);
        std::string path = dir + "/" + name;
        ASSERT_TRUE(host->screenshot(path)) << path;
        engine::ImageData image;
        ASSERT_TRUE(engine::decodeImageFile(path, image)) << path;
        EXPECT_EQ(image.width, 540);
        EXPECT_EQ(image.height, 960);
    }

    // Steps until play runs (the ready and go signs take about 2.7 s).
    void waitForPlay() {
        for (int i = 0; i < 400 && !layer->isGameRunning(); ++i) host->step(1);
        ASSERT_TRUE(layer->isGameRunning());
    }

    // Steps until the board has come into view and crawls (lowest row below 660).
    void waitForCrawl() {
        waitForPlay();
        for (int i = 0; i < 600 && layer->getMoveSpeed() != -0.5f; ++i) host->step(1);
        ASSERT_FLOAT_EQ(layer->getMoveSpeed(), -0.5f);
    }

    // Touch down at the aim point, lift one frame later, and step until the shot
    // has met the board and left the scene: the removal is queued, not run.
    bool fireUntilLanding(engine::Vec2 aim) {
        host->touchDown(aim.x, aim.y);
        host->step(1);
        host->touchUp(aim.x, aim.y);
        bool flew = false;
        for (int i = 0; i < 240; ++i) {
            host->step(1);
            flew = flew || layer->getShootSprite();
            if (flew && !layer->getShootSprite()) return true;
        }
        return false;
    }

    // Touch down at the aim point, lift one frame later, and step until the shot
    // has settled (launcher free again, nothing in flight) and the removal ran.
    bool fire(float x, float y, int maxFrames = 240) {
        host->touchDown(x, y);
        host->step(1);
        host->touchUp(x, y);
        bool flew = false;
        for (int i = 0; i < maxFrames; ++i) {
            host->step(1);
            if (layer->getShootSprite()) flew = true;
            if (flew && !layer->getShootSprite() && layer->canShoot()) {
                host->step(2);  // the removal steps run in the next frame
                return true;
            }
        }
        return false;
    }

    engine::Vec2 aimAt(int row, int col) const { return leadAim(layer, row, col); }

    std::vector<int> codes(int row, int col) const { return layer->bubbleAt(row, col).vecFlag; }
    bool empty(int row, int col) const { return layer->bubbleAt(row, col).vecFlag.empty(); }
};

}  // namespace gametest

namespace gametest {

// Opens a new gameplay scene on story/level in the run's writable directory, as
// a replay or the next level would; `levelXml` (a fixture name) is placed as the
// decoded copy first unless it is empty. The run's layer becomes the new one.
inline TestLayer* reopenLevel(GameRun& run, int story, int level, const std::string& levelXml) {
    if (!levelXml.empty()) placeDecodedLevel(run.dataDir, story, level, readFile(fixturePath(levelXml)));
    XmlManager::shareXmlManager()->m_iCurStory = story;
    XmlManager::shareXmlManager()->m_iCurLevel = level;
    engine::Scene* scene = TestLayer::scene(e_GamePattern_Story);
    run.layer = TestLayer::findIn(scene);
    run.host->runScene(scene);
    return run.layer;
}

// The scene the director shows now.
inline engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

// The first child of `parent` of type T, or nullptr.
template <class T>
T* childOfType(engine::Node* parent) {
    if (!parent) return nullptr;
    for (engine::Node* child : parent->getChildren())
        if (T* typed = dynamic_cast<T*>(child)) return typed;
    return nullptr;
}

// Steps one frame at a time until `done` holds; the frames it took, or -1.
inline int stepUntil(GameRun& run, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i <= maxFrames; ++i) {
        if (done()) return i;
        run.host->step(1);
    }
    return -1;
}

}  // namespace gametest
