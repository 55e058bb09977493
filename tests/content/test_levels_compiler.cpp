// Level compiler: broken sources are rejected with file and line, a compiled fixture decodes
// back to its source grid (with the game's own reader when it is there), base64 is standard.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LevelBase64.h"
#include "LevelBoard.h"
#include "LevelCheck.h"
#include "LevelXml.h"

#if __has_include("LevelFile.h") && __has_include("Base64.h")
#include "Base64.h"
#include "LevelFile.h"
#define BA_HAVE_GAME_LEVEL_READER 1
#endif

// The game has its own base64 functions and rowWidth, so only these names come in unqualified.
using levelc::cellNeighbours;
using levelc::checkSensible;
using levelc::codesToToken;
using levelc::compileLevelFile;
using levelc::compileLevelText;
using levelc::Diagnostic;
using levelc::kCols;
using levelc::kRows;
using levelc::LevelBoard;
using levelc::parseLevelSource;
using levelc::readWholeFile;
using levelc::tokenToCodes;

namespace {
const std::string kFixtures = std::string(BA_TEST_FIXTURES) + "/levels/";

std::string readFixture(const std::string& name) {
    std::string text;
    EXPECT_TRUE(readWholeFile(kFixtures + name, text)) << name;
    return text;
}

LevelBoard parseOk(const std::string& text, const std::string& name = "inline.txt") {
    LevelBoard board;
    std::vector<Diagnostic> errors;
    EXPECT_TRUE(parseLevelSource(text, name, board, errors));
    for (const Diagnostic& d : errors) ADD_FAILURE() << d.text();
    return board;
}

std::string decodeOrFail(const std::string& asset) {
    std::string xml;
    EXPECT_TRUE(levelc::base64Decode(asset, xml));
    return xml;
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
        std::remove(out.c_str());
        EXPECT_FALSE(compileLevelFile(kFixtures + c.fixture, out, errors)) << c.fixture;
        std::string expected = kFixtures + c.fixture + ":" + std::to_string(c.line) + ": error: ";
        bool found = false;
        for (const Diagnostic& d : errors)
            found = found || (d.text().rfind(expected, 0) == 0 && d.message.find(c.says) != std::string::npos);
        EXPECT_TRUE(found) << c.fixture << " should report line " << c.line << ": " << c.says
                           << (errors.empty() ? " (no errors)" : "; first: " + errors[0].text());
        std::string written;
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
        for (const Diagnostic& d : errors)
            found = found || (d.line == c.line && d.message.find(c.says) != std::string::npos);
        EXPECT_TRUE(found) << c.text << "\nexpected line " << c.line << ": " << c.says
                           << (errors.empty() ? "" : "\ngot: " + errors[0].text());
    }
}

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
    for (const char* bad : {"Z", "b", "B!", "(14)", "(20)", "()", "(1,)", "(-1)", "PO", "B**"}) {
        std::vector<int> codes;
        EXPECT_FALSE(tokenToCodes(bad, codes)) << bad;
    }
}

TEST(LevelCompiler, Base64MatchesTheStandardAndRejectsBrokenRuns) {
    struct Case {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe?", "//4/"}};
    for (const Case& c : cases) {
        EXPECT_EQ(levelc::base64Encode(c.plain), c.encoded);
        std::string back;
        EXPECT_TRUE(levelc::base64Decode(c.encoded, back));
        EXPECT_EQ(back, c.plain);
    }
    for (const char* bad : {"Zg=", "Zm9v\n", "Z===", "Zg==Zm8=", "Zm-v"}) {
        std::string out;
        EXPECT_FALSE(levelc::base64Decode(bad, out)) << bad;
    }
}

TEST(LevelCompiler, CompiledFixtureDecodesToTheSourceGrid) {
    LevelBoard source = parseOk(readFixture("levelc_sample.txt"), "levelc_sample.txt");
    std::string asset;
    std::vector<Diagnostic> errors;
    ASSERT_TRUE(compileLevelText(readFixture("levelc_sample.txt"), "levelc_sample.txt", asset, errors));
    EXPECT_EQ(asset.size() % 4, 0u);
    EXPECT_EQ(asset.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos)
        << "the asset must be one unbroken base64 run";
    // The committed compiled fixture is what the compiler makes today.
    EXPECT_EQ(readFixture("levelc_sample.xml"), asset);

    std::string xml = decodeOrFail(asset);
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
    TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    TiXmlElement* minEl = root->FirstChildElement("MinCol");
    ASSERT_NE(minEl, nullptr);
    TiXmlElement* maxEl = minEl->NextSiblingElement("MaxCol");
    ASSERT_NE(maxEl, nullptr);
    EXPECT_STREQ(minEl->GetText(), "2");
    EXPECT_STREQ(maxEl->GetText(), "6");

    std::vector<int> decoded[kRows][kCols];
    int nodes = 0;
    for (TiXmlElement* n = maxEl->NextSiblingElement("SpriteNode"); n; n = n->NextSiblingElement("SpriteNode")) {
        // The game takes the three children by position: they must be the first three nodes.
        TiXmlNode* rowNode = n->FirstChild();
        TiXmlNode* colNode = rowNode ? rowNode->NextSibling() : nullptr;
        TiXmlNode* flagsNode = colNode ? colNode->NextSibling() : nullptr;
        ASSERT_TRUE(rowNode && rowNode->ToElement() && colNode && colNode->ToElement() && flagsNode &&
                    flagsNode->ToElement());
        int row = atoi(rowNode->ToElement()->GetText());
        int col = atoi(colNode->ToElement()->GetText());
        ASSERT_TRUE(row >= 0 && row < kRows && col >= 0 && col < levelc::rowWidth(row));
        for (TiXmlElement* f = flagsNode->FirstChildElement("Flag"); f; f = f->NextSiblingElement("Flag"))
            decoded[row][col].push_back(atoi(f->GetText()));
        ++nodes;
    }
    EXPECT_EQ(nodes, source.cellCount());
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) EXPECT_EQ(decoded[r][c], source.cells[r][c]) << "row " << r << " col " << c;
}

#ifdef BA_HAVE_GAME_LEVEL_READER
// The game's own decoder and level reader see the same board the designer drew.
TEST(LevelCompiler, GameReaderLoadsTheCompiledFixture) {
    LevelBoard source = parseOk(readFixture("levelc_sample.txt"), "levelc_sample.txt");
    std::string asset = readFixture("levelc_sample.xml");
    std::string xml = ::base64Decode(reinterpret_cast<const unsigned char*>(asset.data()), (int)asset.size());
    EXPECT_EQ(xml, decodeOrFail(asset));

    BubbleGrid grid;
    int minRow = -1, maxRow = -1;
    std::vector<std::string> log;
    ASSERT_TRUE(readLevelText(xml, grid, minRow, maxRow, nullptr,
                              [&](const std::string& line) { log.push_back(line); }));
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(minRow, 2);
    EXPECT_EQ(maxRow, 6);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) EXPECT_EQ(grid[r][c].vecFlag, source.cells[r][c]) << r << "," << c;
}
#endif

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
        for (const std::string& p : problems) found = found || p.find(c.says) != std::string::npos;
        EXPECT_TRUE(found) << c.grid << "expected: " << c.says;
    }
}

TEST(LevelCompiler, NeighbourRuleFollowsRowParity) {
    using Cells = std::vector<std::pair<int, int>>;
    struct Case {
        int row, col;
        Cells expected;
    } cases[] = {
        {2, 4, {{2, 3}, {3, 3}, {3, 4}, {2, 5}, {1, 3}, {1, 4}}},
        {3, 4, {{3, 3}, {4, 5}, {4, 4}, {3, 5}, {2, 4}, {2, 5}}},
        {3, 7, {{3, 6}, {4, 8}, {4, 7}, {2, 7}, {2, 8}}},  // odd row: no cell right of column 7
        {0, 8, {{0, 7}, {1, 7}}},
        {59, 0, {{59, 1}, {58, 0}, {58, 1}}},
    };
    for (const Case& c : cases) EXPECT_EQ(cellNeighbours(c.row, c.col), c.expected) << c.row << "," << c.col;
}
