// The bot in the real game (headless host, null renderer, real physics): its
// forecast matches where the game puts the shots, a run is the same every
// time for a seed, and a level without a board ends cleanly.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <string>
#include "LevelPlay.h"
#include "engine/Log.h"

namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(BA_TEST_FIXTURES) + "/levels/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

RunResult play(const std::string& xml, BotSetting setting, int seed) {
    engine::setLogSink([](const std::string&) {});
    LevelSource source;
    source.story = 1;
    source.level = 1;
    source.decodedXml = xml;
    PlayOptions options;
    options.assetsDir = BA_TEST_ASSETS;
    options.setting = setting;
    options.seed = seed;
    RunResult r = playLevel(source, options);
    engine::setLogSink(nullptr);
    return r;
}

TEST(BotPlay, ForecastMatchesTheGameOnEveryKindOfBoard) {
    // Walls and wall captures, needles, swirls, frozen balls, cobwebs.
    for (const char* name : {"game_typical.xml", "game_wall.xml", "special_needle.xml", "special_swirl.xml",
                             "special_frozen.xml", "special_cobweb.xml"}) {
        RunResult r = play(fixture(name), SETTING_STRONG, 0);
        ASSERT_GT(r.forecastShots, 0) << name << ": " << r.cause;
        EXPECT_GE(r.forecastHits, r.forecastShots * 9 / 10) << name << ": " << r.forecastHits << " of " << r.forecastShots;
        EXPECT_NE(r.cause, "timeout") << name;
        EXPECT_EQ(r.shots, r.forecastShots) << name;
    }
}

TEST(BotPlay, TheSameSeedPlaysTheSameRun) {
    std::string xml = fixture("game_typical.xml");
    for (BotSetting setting : {SETTING_STRONG, SETTING_WEAK}) {
        RunResult a = play(xml, setting, 3);
        RunResult b = play(xml, setting, 3);
        EXPECT_EQ(a.won, b.won);
        EXPECT_EQ(a.cause, b.cause);
        EXPECT_EQ(a.shots, b.shots);
        EXPECT_EQ(a.score, b.score);
        EXPECT_EQ(a.stars, b.stars);
    }
}

TEST(BotPlay, ALevelWithoutBubblesEndsAsNoLevel) {
    RunResult r = play("<Level><MinCol>0</MinCol><MaxCol>0</MaxCol></Level>", SETTING_STRONG, 0);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.cause, "noLevel");
    EXPECT_EQ(r.shots, 0);
}

}  // namespace
