// The bubble-ark command line as a user meets it: bad options and unreadable
// files exit with code 2 and say what is wrong; a headless run writes its PNG.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include "HostTestUtil.h"

namespace {

using Result = CommandResult;

Result run(const std::string& args) { return runGame(args); }

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a missing program is not
        // reported as a failure.
        if (access(binary().c_str(), X_OK) != 0) GTEST_SKIP() << binary() << " is not built";
    }
    TempDir dir;
};

TEST_F(CommandLine, BadOptionsAndFilesExitWithTwoAndAMessage) {
    writeText(dir / "bad_input.txt", "10 down 1 2\n11 shake 3 4\n");
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--bogus", "unknown option \"--bogus\""},
        {"--frames", "--frames needs a value"},
        {"--frames ten", "--frames wants a positive whole number"},
        {"--frames 0", "--frames wants a positive whole number"},
        {"--level -3", "--level wants a positive whole number"},
        {"--input /nonexistent/script.txt", "cannot read input script /nonexistent/script.txt"},
        {"--input " + dir / "bad_input.txt", "bad_input.txt:2: unknown event \"shake\""},
        // A directory opens as a stream that reads nothing: no events, no word.
        {"--input " + dir.path(), "is not a file"},
        // A file where the writable directory should be: no progress could be kept.
        {"--data-dir " + dir / "bad_input.txt", "\"" + dir / "bad_input.txt" + "\" is not a directory"},
        {"--assets /nonexistent/assets", "\"/nonexistent/assets\" is not a directory"},
        {"--headless --screenshot /nonexistent/dir/out.png", "cannot write \"/nonexistent/dir/out.png\""},
        {"--headless --scene nowhere", "no scene \"nowhere\""},
        {"--clock soon", "--clock wants seconds since 1970"},
        {"--frame-interval 0", "--frame-interval wants seconds above 0 and at most 1/20"},
        {"--frame-interval 1/10", "--frame-interval wants seconds above 0 and at most 1/20"},
        {"--frame-interval 1/0", "--frame-interval wants seconds above 0 and at most 1/20"},
        {"--frame-interval fast", "--frame-interval wants seconds above 0 and at most 1/20"},
    };
    for (const auto& c : cases) {
        Result r = run("--data-dir " + dir / "data" + " " + c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
    Result help = run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--screenshot FILE"), std::string::npos);
}

// Every registered screen opens directly; a run that names none starts at the logo.
TEST_F(CommandLine, SceneNamesOpenTheirScreenAndNoNameStartsAtTheLogo) {
    struct Case {
        std::string args;
        bool logo;
    } cases[] = {
        {"", true}, {"--scene logo", true}, {"--scene title", false}, {"--scene story", false},
        {"--scene level --story 2", false}, {"--scene game --story 1 --level 1", false},
    };
    for (const auto& c : cases) {
        Result r = run("--headless --frames 3 --data-dir " + dir / "data" + " " + c.args);
        EXPECT_EQ(r.code, 0) << c.args << "\n" << r.output;
        // The comparison works both ways: the logo line must appear for the logo rows and must be
        // absent for the others, which shows that a named scene does not pass through the logo
        // first.
        EXPECT_EQ(r.output.find("Logo: first frame") != std::string::npos, c.logo) << c.args << "\n" << r.output;
    }
    Result help = run("--help");
    EXPECT_NE(help.output.find("logo (the default), title, story, level, game"), std::string::npos) << help.output;
}

TEST_F(CommandLine, HeadlessRunWritesScreenshot) {
    std::string png = dir / "out.png";
    Result r = run("--headless --frames 600 --scene showcase --screenshot " + png + " --data-dir " + dir / "data");
    // Exit code 1 together with this text means the machine lacks offscreen GL, so the test is
    // skipped. Exit code 1 with other text still fails below.
    if (r.code == 1 && r.output.find("needs a GLES2 context") != std::string::npos)
        GTEST_SKIP() << "no offscreen GLES2 context: " << r.output;
    ASSERT_EQ(r.code, 0) << r.output;
    std::string bytes = readText(png);
    // The size check must stop the test here, because substr(1, 3) throws on an empty string. The
    // PNG signature has its letters at bytes 1 to 3, after one non-text byte.
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

// The number after "key": in a dump; -1 when the key is missing.
long dumpNumber(const std::string& dump, const std::string& key) {
    size_t at = dump.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::strtol(dump.c_str() + at + key.size() + 3, nullptr, 10);
}

TEST_F(CommandLine, PinnedClockMakesAScriptedGameRepeat) {
    // Two shots on the first level; the launcher's colours come from clock-seeded draws.
    writeText(dir / "shots.txt", "200 down 200 700\n215 up 200 700\n330 down 340 700\n345 up 340 700\n");
    writeText(dir / "none.txt", "# no input\n");
    std::string dumps[3];
    const char* scripts[3] = {"shots.txt", "shots.txt", "none.txt"};
    for (int i = 0; i < 3; ++i) {
        std::string dump = dir / ("dump" + std::to_string(i) + ".json");
        Result r = run("--headless --scene game --story 1 --level 1 --frames 480 --clock 1700000000 --input " +
                       dir / scripts[i] + " --dump " + dump + " --data-dir " + dir / ("data" + std::to_string(i)));
        ASSERT_EQ(r.code, 0) << r.output;
        dumps[i] = readText(dump);
        ASSERT_NE(dumps[i].find("\"cells\""), std::string::npos) << dumps[i];
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    // The script's two shots were fired: the counter is two below the unplayed level's.
    long untouched = dumpNumber(dumps[2], "shotsLeft");
    ASSERT_GT(untouched, 2) << dumps[2];
    EXPECT_EQ(dumpNumber(dumps[0], "shotsLeft"), untouched - 2) << dumps[0];
}

// --frame-interval stretches the virtual frame: the back key's pause lands at
// the same scene time when the script names a third of the frames at 1/20 s.
TEST_F(CommandLine, FrameIntervalSetsTheVirtualSecondsOfAFrame) {
    // Each row multiplies out to the same moment: 240 frames at the default 1/60 s, 80 at 1/20 s
    // and 160 at 0.025 s are all 4 seconds.
    struct Case {
        const char* interval;
        int frame;
        float seconds;
    } cases[] = {{"", 240, 4.0f}, {"--frame-interval 1/20", 80, 4.0f}, {"--frame-interval 0.025", 160, 4.0f}};
    for (const Case& c : cases) {
        writeText(dir / "back.txt", std::to_string(c.frame) + " key back\n");
        std::string dump = dir / "dump.json";
        // Ten frames beyond the key press let the pause take place before the run ends and the
        // dump is written.
        Result r = run(std::string("--headless --scene game --story 1 --level 1 --frames ") + std::to_string(c.frame + 10) +
                       " " + c.interval + " --input " + dir / "back.txt" + " --dump " + dump + " --data-dir " + dir / "data");
        ASSERT_EQ(r.code, 0) << c.interval << "\n" << r.output;
        std::string text = readText(dump);
        const std::string key = "{\"name\":\"pause\",\"at\":";
        size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << c.interval << "\n" << text;
        // strtof starts right behind the key text and stops at the first character that is not
        // part of the number, so no JSON parser is needed. The check for npos above has to come
        // first.
        float when = std::strtof(text.c_str() + at + key.size(), nullptr);
        // The tolerance is slightly more than one frame at the longest interval, 0.05 s, so
        // landing a frame early or late still passes.
        EXPECT_NEAR(when, c.seconds, 0.06f) << c.interval;
    }
}

}  // namespace
