// The bot's command line and its report files.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "BotOptions.h"
#include "BotReport.h"

namespace {

// Runs the parser on args as if they came from a shell: a program name goes in front as argv[0],
// so the options start at index 1. It is inserted before any pointer is taken, because growing the
// vector may move the strings. args is a by-value copy, so the pointers stay valid for the whole
// call.
int parse(std::vector<std::string> args, BotOptions& o) {
    args.insert(args.begin(), "bubble-ark-bot");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    // Keeps usage and error text out of the test log. Each capture has to be ended before the next
    // call, since gtest allows one capture per stream at a time.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    int r = parseBotOptions(static_cast<int>(argv.size()), argv.data(), o);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    return r;
}

TEST(BotOptions, CommandLines) {
    struct Case {
        std::vector<std::string> args;
        int result;
        int story, level, seeds;
        bool strong, weak, player;
    };
    // Result 0 means go on, 1 is the help request and 2 a refused command line. Without --setting
    // all three settings play, while "both" leaves the player model out. A story may be given by
    // name or number: "Ocean" is read as 5.
    const Case cases[] = {
        {{}, 0, 0, 0, 3, true, true, true},
        {{"--all", "--seeds", "5", "--setting", "weak"}, 0, 0, 0, 5, false, true, false},
        {{"--story", "Ocean", "--level", "7", "--setting", "strong"}, 0, 5, 7, 3, true, false, false},
        {{"--setting", "player"}, 0, 0, 0, 3, false, false, true},
        {{"--setting", "both"}, 0, 0, 0, 3, true, true, false},
        {{"--story", "2"}, 0, 2, 0, 3, true, true, true},
        {{"--level", "3"}, 2, 0, 3, 3, true, true, true},          // a level needs its story
        {{"--story", "Moon"}, 2, 0, 0, 3, true, true, true},
        {{"--level"}, 2, 0, 0, 3, true, true, true},
        {{"--seeds", "0"}, 2, 0, 0, 3, true, true, true},
        {{"--setting", "medium"}, 2, 0, 0, 3, true, true, true},
        {{"--jobs", "x"}, 2, 0, 0, 3, true, true, true},
        {{"--frobnicate"}, 2, 0, 0, 3, true, true, true},
        {{"--help"}, 1, 0, 0, 3, true, true, true},
    };
    for (const Case& c : cases) {
        BotOptions o;
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        ASSERT_EQ(parse(c.args, o), c.result) << line;
        // After help or an error the options are not compared, so the remaining columns of those
        // rows have no effect.
        if (c.result != 0) continue;
        EXPECT_EQ(o.story, c.story) << line;
        EXPECT_EQ(o.level, c.level) << line;
        EXPECT_EQ(o.seeds, c.seeds) << line;
        EXPECT_EQ(o.plays(SETTING_STRONG), c.strong) << line;
        EXPECT_EQ(o.plays(SETTING_WEAK), c.weak) << line;
        EXPECT_EQ(o.plays(SETTING_PLAYER), c.player) << line;
    }
}

// Builds a result whose remaining fields are fixed. The 12 shots keep a win out of the list of
// quick ones, and 3.25 is exact in binary, so it survives being written as text and read back.
RunResult run(int story, int level, BotSetting setting, int seed, bool won, int stars) {
    RunResult r;
    r.story = story;
    r.level = level;
    r.setting = setting;
    r.seed = seed;
    r.won = won;
    r.cause = won ? "cleared" : "redLine";
    r.shots = 12;
    r.score = 41000;
    r.stars = stars;
    r.clearedPerShot = 3.25;
    r.propsUsed = 1;
    r.forecastHits = 11;
    r.forecastShots = 12;
    r.cpuSeconds = 0.25;
    return r;
}

// The lines of the summary's list whose heading contains `heading`.
std::string section(const std::string& summary, const std::string& heading) {
    size_t at = summary.find(heading);
    // An empty result also satisfies a check that a name is absent, so such checks need a positive
    // one on the same section beside them.
    if (at == std::string::npos) return std::string();
    // A blank line ends a list; the last one may run to the end of the text.
    size_t end = summary.find("\n\n", at);
    return summary.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST(BotReport, CsvRoundTripAndTheLevelsThatMissTargets) {
    // Forest 2 has one strong win in two seeds and a lost weak run. Volcano 25 is won by strong
    // with two stars and by weak, and the player model wins one of two.
    std::vector<RunResult> runs = {
        run(1, 2, SETTING_STRONG, 0, true, 3), run(1, 2, SETTING_STRONG, 1, false, 0),
        run(1, 2, SETTING_WEAK, 0, false, 0),  run(6, 25, SETTING_STRONG, 0, true, 2),
        run(6, 25, SETTING_WEAK, 0, true, 1),  run(6, 25, SETTING_PLAYER, 0, false, 0),
        run(6, 25, SETTING_PLAYER, 1, true, 1),
    };
    std::string csv = formatLevelsCsv(runs);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "story,level,setting,seed,won,cause,shots,score,stars,cleared_per_shot,props_used");
    EXPECT_NE(csv.find("Volcano,25,weak,0,1,cleared,12,41000,1,3.25,1\n"), std::string::npos);
    // The second argument adds the forecast columns that the default header lacks. The malformed
    // last line must be skipped without costing a valid row.
    std::vector<RunResult> back = parseLevelsCsv(formatLevelsCsv(runs, true) + "garbage,line\n");
    ASSERT_EQ(back.size(), runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(back[i].story, runs[i].story);
        EXPECT_EQ(back[i].setting, runs[i].setting);
        EXPECT_EQ(back[i].won, runs[i].won);
        EXPECT_EQ(back[i].cause, runs[i].cause);
        EXPECT_EQ(back[i].forecastHits, runs[i].forecastHits);
        EXPECT_DOUBLE_EQ(back[i].clearedPerShot, runs[i].clearedPerShot);
    }

    std::string summary = formatSummary(runs);
    std::string lost = section(summary, "lost on some seed");
    EXPECT_NE(lost.find("Forest 2 (1/2)"), std::string::npos) << summary;
    // Volcano's only loss is the player model's, which must not count here.
    EXPECT_EQ(lost.find("Volcano"), std::string::npos) << summary;
    std::string noThree = section(summary, "without three stars");
    EXPECT_NE(noThree.find("Volcano 25"), std::string::npos) << summary;
    EXPECT_EQ(noThree.find("Forest"), std::string::npos) << summary;
    std::string walls = section(summary, "never won");
    // Forest 2 belongs here despite its strong win, because its only weak run is lost.
    EXPECT_NE(walls.find("Forest 2"), std::string::npos) << summary;
    EXPECT_EQ(walls.find("Volcano"), std::string::npos) << summary;
    EXPECT_NE(summary.find("player 1/2"), std::string::npos) << "the player model's wins per level: " << summary;
}

}  // namespace

namespace {

// The player model's curve and the quick wins in the summary: a story whose
// win rate falls level by level has a rank correlation of -1; a strong win in
// five shots is listed, one in twelve is not.
TEST(BotReport, PlayerCurveAndQuickWins) {
    std::vector<RunResult> runs;
    // Level 1 wins all 5 seeds, level 2 wins 4, and so on to 1 at level 5. No two levels tie, so
    // the ranks are exactly reversed.
    for (int level = 1; level <= 5; ++level)
        for (int seed = 0; seed < 5; ++seed) runs.push_back(run(2, level, SETTING_PLAYER, seed, seed < 6 - level, 1));
    RunResult quick = run(2, 1, SETTING_STRONG, 0, true, 3);
    quick.shots = 5;
    runs.push_back(quick);
    runs.push_back(run(2, 2, SETTING_STRONG, 0, true, 3));
    std::string summary = formatSummary(runs);
    std::string curve = section(summary, "Player model's curve");
    // 5+4+3+2+1 = 15 wins in 25 runs give 60.0%. Counting the two strong wins as well would give
    // 17 of 27, about 63%.
    EXPECT_NE(curve.find("Desert   1-5  60.0%"), std::string::npos) << curve;
    EXPECT_NE(curve.find("rho -1.00"), std::string::npos) << curve;
    std::string fast = section(summary, "fewer than 8 shots");
    EXPECT_NE(fast.find("Desert 1 (5 shots)"), std::string::npos) << fast;
    EXPECT_EQ(fast.find("Desert 2"), std::string::npos) << fast;
}

}  // namespace
