// Level compiler: broken sources are rejected with file and line, and a compiled fixture
// reads back to its source grid through the game's own base64 decoder and level reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Base64.h"
#include "LevelBoard.h"
#include "LevelCheck.h"
#include "LevelFile.h"
#include "LevelXml.h"

using levelc::checkSensible;
using levelc::codesToToken;
using levelc::compileLevelFile;
using levelc::compileLevelText;
using levelc::Diagnostic;
using levelc::LevelBoard;
using levelc::parseLevelSource;
using levelc::readWholeFile;
using levelc::tokenToCodes;

namespace {
// The path ends in a slash because fixture names are appended to it as they are. The same joined
// path must later open each reported diagnostic.
const std::string kFixtures = std::string(BA_TEST_FIXTURES) + "/levels/";

// A fixture that cannot be read is recorded as a failure with its name, but the test goes on with
// whatever text there is, so look at this message first when later checks fail too.
std::string readFixture(const std::string& name) {
    std::string text;
    EXPECT_TRUE(readWholeFile(kFixtures + name, text)) << name;
    return text;
}

// For sources that must parse. It returns the board even after a failure, since EXPECT does not
// stop the test. The name matters to the parser: Forest_3.txt is refused for a source that says
// level 4, while a neutral name such as inline.txt goes with any story and level.
LevelBoard parseOk(const std::string& text, const std::string& name = "inline.txt") {
    LevelBoard board;
    std::vector<Diagnostic> errors;
    EXPECT_TRUE(parseLevelSource(text, name, board, errors));
    for (const Diagnostic& d : errors) ADD_FAILURE() << d.text();
    return board;
}
}  // namespace

TEST(LevelCompiler, RejectsBrokenSourcesNamingFileAndLine) {
    struct Case {
        const char* fixture;
        int line;
        const char* says;
    } cases[] = {
        {"levelc_bad_row.txt", 6, "row 60 is outside the board"},
        {"levelc_bad_width.txt", 6, "column 8 is outside the row"},
        {"levelc_bad_maxcol.txt", 6, "MaxCol would be 59, above 58"},
        {"levelc_bad_token.txt", 6, "\"Z\" in column 2 of row 1 is not a cell code"},
        {"levelc_bad_token.txt", 7, "\"(14)\" in column 5 of row 0 is not a cell code"},
    };
    for (const Case& c : cases) {
        std::vector<Diagnostic> errors;
        std::string out = ::testing::TempDir() + "levelc_rejected.xml";
        // All cases share one output path, so a file left by an earlier run or case would look
        // like an asset written for this source.
        std::remove(out.c_str());
        EXPECT_FALSE(compileLevelFile(kFixtures + c.fixture, out, errors)) << c.fixture;
        // The full prefix is path, line and severity, for example "<path>:6: error: ".
        std::string expected = kFixtures + c.fixture + ":" + std::to_string(c.line) + ": error: ";
        bool found = false;
        // rfind with position 0 can match only at the very start, which makes it a starts-with
        // test. Any one diagnostic may satisfy the case, but prefix and message must come from the
        // same one.
        for (const Diagnostic& d : errors)
            found = found || (d.text().rfind(expected, 0) == 0 && d.message.find(c.says) != std::string::npos);
        EXPECT_TRUE(found) << c.fixture << " should report line " << c.line << ": " << c.says
                           << (errors.empty() ? " (no errors)" : "; first: " + errors[0].text());
        std::string written;
        // The read is expected to fail: that is how the test sees that no output file exists.
        EXPECT_FALSE(readWholeFile(out, written)) << "a rejected source must not leave an asset";
    }
}

TEST(LevelCompiler, RejectsBrokenHeadersAndShortRows) {
    struct Case {
        const char* name;
        const char* text;
        int line;
        const char* says;
    } cases[] = {
        {"Forest_3.txt", "story Forest\nlevel 4\nboard\nB B B B B B B B B\n", 1, "named for Forest level 3"},
        {"x.txt", "story Meadow\nlevel 1\nboard\nB B B B B B B B B\n", 1, "unknown story"},
        {"x.txt", "story Forest\nlevel 26\nboard\nB B B B B B B B B\n", 2, "level must be a number from 1 to 25"},
        {"x.txt", "story Forest\nlevel 1\nB B B B B B B B B\n", 3, "unknown header line"},
        {"x.txt", "story Forest\nlevel 1\nboard\n B B B B B B B B\n", 4, "an even row holds 9"},
        {"x.txt", "story Forest\nlevel 1\nboard\n. . . . . . . . .\n", 3, "the board is empty"},
        {"x.txt", "story Forest\nlevel 1\nbottom -1\nboard\nB B B B B B B B B\n", 3, "row -1 is outside"},
    };
    for (const Case& c : cases) {
        LevelBoard board;
        std::vector<Diagnostic> errors;
        EXPECT_FALSE(parseLevelSource(c.text, c.name, board, errors)) << c.text;
        bool found = false;
        // Line and wording are tested on the same diagnostic, so a right message on a wrong line
        // does not pass.
        for (const Diagnostic& d : errors)
            found = found || (d.line == c.line && d.message.find(c.says) != std::string::npos);
        EXPECT_TRUE(found) << c.text << "\nexpected line " << c.line << ": " << c.says
                           << (errors.empty() ? "" : "\ngot: " + errors[0].text());
    }
}

// Each token must turn into its codes and the codes back into the same spelling. "K*" gives {2,
// 8}, "." gives an empty list, and a pair without a short form, such as {3, 10}, is written in
// brackets.
TEST(LevelCompiler, TokensMapToCellCodesBothWays) {
    struct Case {
        const char* token;
        std::vector<int> codes;
    } cases[] = {
        {".", {}},         {"B", {0, 9}},   {"D", {1, 9}},    {"K", {2, 9}},   {"C", {3, 9}},
        {"R", {4, 9}},     {"P", {5, 9}},   {"K*", {2, 8}},   {"C#", {3, 13}}, {"po", {6}},
        {"tb", {7}},       {"fr", {10}},    {"nd", {11}},     {"sw", {12}},    {"(3,10)", {3, 10}},
        {"(13)", {13}},
    };
    for (const Case& c : cases) {
        std::vector<int> codes;
        EXPECT_TRUE(tokenToCodes(c.token, codes)) << c.token;
        EXPECT_EQ(codes, c.codes) << c.token;
        EXPECT_EQ(codesToToken(c.codes), c.token);
    }
    // Spellings that must be refused: letter case counts ("b", "PO"), only one suffix is allowed
    // ("B**"), and a bracketed list needs known codes and no empty entry. (13) is accepted above,
    // (14) is not.
    for (const char* bad : {"Z", "b", "B!", "(14)", "(20)", "()", "(1,)", "(-1)", "PO", "B**"}) {
        std::vector<int> codes;
        EXPECT_FALSE(tokenToCodes(bad, codes)) << bad;
    }
}

// Source -> compiler -> base64 -> the game's decoder -> the game's reader: the board the
// designer drew, with no complaint from the reader.
TEST(LevelCompiler, CompiledFixtureReadsBackAsTheSourceGrid) {
    // The source grid is parsed on its own, apart from the compile below, and is the reference for
    // the cell-by-cell comparison at the end.
    LevelBoard source = parseOk(readFixture("levelc_sample.txt"), "levelc_sample.txt");
    std::string asset;
    std::vector<Diagnostic> errors;
    ASSERT_TRUE(compileLevelText(readFixture("levelc_sample.txt"), "levelc_sample.txt", asset, errors));
    // The committed compiled fixture is what the compiler makes today.
    EXPECT_EQ(readFixture("levelc_sample.xml"), asset);
    // The game's lenient decoder does not skip line breaks: the asset must be one strict run.
    std::string strict;
    EXPECT_TRUE(base64Decode(asset, strict, Base64Mode::Strict)) << "the asset must be one unbroken base64 run";
    // This call, without a mode, is the one the game uses. It must give the same XML as the strict
    // decoder above.
    std::string xml = base64Decode(reinterpret_cast<const unsigned char*>(asset.data()), (int)asset.size());
    EXPECT_EQ(xml, strict);

    // The struct lets a plain new and unique_ptr own the grid even if BubbleGrid is an array type,
    // which would otherwise need the array form of delete.
    struct Box { BubbleGrid grid; };
    std::unique_ptr<Box> box(new Box);
    // -1 is no valid row, so the checks for 2 and 6 below can pass only if the reader has set both
    // values.
    int minRow = -1, maxRow = -1;
    std::vector<std::string> log;
    ASSERT_TRUE(readLevelText(xml, box->grid, minRow, maxRow, nullptr,
                              [&](const std::string& line) { log.push_back(line); }));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(minRow, 2);
    EXPECT_EQ(maxRow, 6);
    int cells = 0;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) {
            EXPECT_EQ(box->grid[r][c].vecFlag, source.codes(r, c)) << r << "," << c;
            cells += box->grid[r][c].vecFlag.empty() ? 0 : 1;
        }
    EXPECT_EQ(cells, source.cellCount());
    // Without this, an empty source and an empty result would agree and pass.
    EXPECT_GT(cells, 0);
}

// With "bottom 6" the last line written is row 6, so a three-line grid fills rows 8, 7 and 6 and
// its first line is the ceiling row. That is why the gap is expected at row 8 and the floating
// ball at row 6.
TEST(LevelCompiler, DesignChecksFindFloatingGapsAndStuckSpecials) {
    struct Case {
        const char* grid;
        const char* says;  // nullptr: the board is sensible
    } cases[] = {
        {"B B B B B B B B B\n D D D D D D D D\nK K K . . . . . .\n", nullptr},
        {"B B B B . B B B B\n D D D D D D D D\nK K K K K K K K K\n", "ceiling row has a gap at row 8 column 4"},
        {"B B B B B B B B B\n . . . . . . . .\nK . . . . . . . .\n", "row 6 column 0 is floating"},
        // A poison ball and a needle chained from the ceiling row through specials only.
        {"B B po B B B B B B\n D nd D D D D D D\nK K K K K K K K K\n", "hangs from the ceiling through specials only"},
        {"B B B B B B B B B\n D D D D D D D D\npo . . . . . . . .\n", "lowest row holds no colour"},
        {"B B B B B B B B B\n", nullptr},
    };
    // A board on the floor of the grid leaves shots nowhere to land beneath it.
    LevelBoard floor = parseOk("story Forest\nlevel 1\nbottom 4\nboard\nB B B B B B B B B\n");
    // "bottom 4" leaves only rows 0 to 3 empty, four where six are wanted. The cases below use
    // "bottom 6", which leaves exactly rows 0 to 5 and so does not raise this problem.
    std::vector<std::string> floorProblems = checkSensible(floor);
    ASSERT_EQ(floorProblems.size(), 1u);
    EXPECT_NE(floorProblems[0].find("fewer than 6 empty rows beneath it"), std::string::npos);
    for (const Case& c : cases) {
        LevelBoard board = parseOk(std::string("story Forest\nlevel 1\nbottom 6\nboard\n") + c.grid);
        std::vector<std::string> problems = checkSensible(board);
        if (!c.says) {
            EXPECT_TRUE(problems.empty()) << c.grid << problems.front();
            continue;
        }
        bool found = false;
        // One matching problem is enough, because a faulty board may break several design rules at
        // once.
        for (const std::string& p : problems) found = found || p.find(c.says) != std::string::npos;
        EXPECT_TRUE(found) << c.grid << "expected: " << c.says;
    }
}
