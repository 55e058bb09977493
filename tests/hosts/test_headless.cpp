// The headless host end to end: 600 frames of the busy showcase scene, a PNG of
// the last frame through offscreen GL, input by call and by script, no leaks.
#include <gtest/gtest.h>
#include <cstdlib>
#include <set>
#include "GameReset.h"
#include "HostTestUtil.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/UserDefault.h"
#include "engine/render/NullRenderer.h"
#include "headless/HeadlessHost.h"

using namespace engine;

namespace {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetApplication();
        registerShowcaseScene();
        options.dataDir = dir / "data";
    }
    void TearDown() override {
        ShowcaseScene::setLogTouches(false);
        resetApplication();
    }
    TempDir dir;
    HeadlessOptions options;
};

TEST_F(HeadlessTest, ShowcaseRuns600FramesAndWritesScreenshot) {
    options.withGL = true;
    HeadlessHost host(options);
    if (!host.hasGL()) GTEST_SKIP() << "no offscreen GLES2 context on this machine (SDL_VIDEODRIVER=offscreen)";
    host.launch({"showcase"});
    host.step(600);
    EXPECT_EQ(host.frame(), 600u);
    EXPECT_GT(host.renderer()->getQuadCount(), 150u);
    // Batching: far fewer draw calls than quads, even with blend changes.
    EXPECT_LT(host.renderer()->getDrawCalls(), host.renderer()->getQuadCount() / 4);

    std::string png = dir / "showcase.png";
    ASSERT_TRUE(host.screenshot(png));
    ImageData image;
    ASSERT_TRUE(decodeImageFile(png, image));
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
    // A busy picture: many distinct colours, with the sky showing between the nodes.
    std::set<uint32_t> colours;
    size_t sky = 0, pixels = static_cast<size_t>(image.width * image.height);
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = &image.rgba[i * 4];
        colours.insert((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
        if (std::abs(p[0] - 24) < 4 && std::abs(p[1] - 36) < 4 && std::abs(p[2] - 70) < 4) ++sky;
    }
    EXPECT_GT(colours.size(), 500u);
    EXPECT_GT(sky, pixels / 10);
    EXPECT_LT(sky, pixels * 9 / 10);
}

// Counts distinct colours of a PNG: a frame drawn with lost textures is nearly flat.
size_t distinctColours(const std::string& png) {
    ImageData image;
    if (!decodeImageFile(png, image)) return 0;
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        colours.insert((uint32_t(image.rgba[i]) << 16) | (uint32_t(image.rgba[i + 1]) << 8) | image.rgba[i + 2]);
    return colours.size();
}

TEST_F(HeadlessTest, NewGLContextRebuildsTexturesAndKeepsDrawing) {
    options.withGL = true;
    HeadlessHost host(options);
    if (!host.hasGL()) GTEST_SKIP() << "no offscreen GLES2 context on this machine (SDL_VIDEODRIVER=offscreen)";
    host.launch({"showcase"});
    host.step(30);
    ASSERT_TRUE(host.screenshot(dir / "before.png"));
    host.recreateSurface();
    host.step(2);
    ASSERT_TRUE(host.screenshot(dir / "after.png"));
    size_t before = distinctColours(dir / "before.png"), after = distinctColours(dir / "after.png");
    EXPECT_GT(after, 500u);
    EXPECT_GT(after, before / 2);
}

TEST_F(HeadlessTest, TouchesAndKeysReachTheSceneByCallAndByScript) {
    HeadlessHost host(options);
    ASSERT_NE(host.nullRenderer(), nullptr);
    host.launch({"showcase"});
    ShowcaseScene::setLogTouches(true);
    LogCapture logs;
    host.step(1);
    host.touchDown(100, 200);
    host.touchMove(110, 210);
    host.touchUp(110, 210);
    host.pressBack();
    host.pressMenu();
    EXPECT_TRUE(logs.contains("showcase touch began id=0 x=100 y=200"));
    EXPECT_TRUE(logs.contains("showcase touch moved id=0 x=110 y=210"));
    EXPECT_TRUE(logs.contains("showcase touch ended id=0 x=110 y=210"));
    EXPECT_TRUE(logs.contains("showcase key back"));
    EXPECT_TRUE(logs.contains("showcase key menu"));

    logs.clear();
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("5 down 400 800\n6 up 400 800\n7 key back\n", error)) << error;
    host.setInputScript(script);
    host.step(4);  // frames 1..4: the script's frame 5 has not come yet
    EXPECT_FALSE(logs.contains("showcase touch began"));
    host.step(3);
    auto lines = logs.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(logs.contains("showcase touch began id=0 x=400 y=800"));
    EXPECT_TRUE(logs.contains("showcase touch ended id=0 x=400 y=800"));
    EXPECT_TRUE(logs.contains("showcase key back"));
}

TEST_F(HeadlessTest, NothingLeaksAcrossAHostsLife) {
    long before = Ref::liveCount();
    {
        HeadlessHost host(options);
        host.launch({"showcase"});
        host.step(120);
        host.touchDown(270, 480);  // a burst node that removes itself
        host.touchUp(270, 480);
        host.step(60);
    }
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(Ref::liveCount(), before);
}

// Each host is one process run: its settings store reads its own writable
// directory, not the values a host before it left in memory.
TEST_F(HeadlessTest, EachHostReadsTheSettingsOfItsOwnDataDirectory) {
    struct Case { std::string dataDir; bool expected; };
    const Case cases[] = {{dir / "a", false}, {dir / "b", false}, {dir / "a", true}};
    for (const Case& c : cases) {
        options.dataDir = c.dataDir;
        HeadlessHost host(options);
        UserDefault* store = UserDefault::getInstance();
        EXPECT_EQ(store->getBoolForKey("HASOBSTACLE", false), c.expected) << c.dataDir;
        if (c.dataDir == dir / "a") {
            store->setBoolForKey("HASOBSTACLE", true);
            ASSERT_TRUE(store->flush());
        }
    }
}

TEST_F(HeadlessTest, ScreenshotWithoutGLFailsCleanly) {
    HeadlessHost host(options);
    host.launch({"showcase"});
    host.step(1);
    LogCapture logs;
    EXPECT_FALSE(host.screenshot(dir / "none.png"));
    EXPECT_TRUE(logs.contains("no screenshot without a GL context"));
}

}  // namespace
