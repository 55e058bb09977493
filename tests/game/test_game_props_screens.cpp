// Screenshots of real play with props, drawn into an offscreen GL context and
// written to props_screens/ in the test's working directory for a look by eye:
// the prop bar slid both ways, the cloud layer, and the bomb and chain effects
// mid-flight. Skipped on machines without an offscreen GLES2 context.
#include "test_game_props_support.h"

using namespace proptest;

namespace {
const char* const kDir = "props_screens";
}  // namespace

TEST(GamePropScreens, BarCloudsBombAndChainMidFlight) {
    {
        GameRun run("prop_field.xml", 1, 7, nullptr, true);
        if (!run.hasGL()) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
        run.waitForPlay();
        registerBarMenus(run);
        run.host->step(30);
        run.screenshot(kDir, "clouds_and_bar.png");
        slideBar(run);
        run.host->step(2);
        run.screenshot(kDir, "bar_level_props.png");
    }
    for (float stripX : {kBombX, kChainX}) {
        GameRun run("prop_field.xml", 1, 1, nullptr, true);
        run.waitForPlay();
        registerBarMenus(run);
        tapProp(run, stripX);
        run.host->step(40);
        ASSERT_TRUE(fireUpUntilLanded(run));
        run.host->step(stripX == kBombX ? 4 : 12);
        run.screenshot(kDir, stripX == kBombX ? "bomb_mid_flight.png" : "chain_mid_flight.png");
    }
}
