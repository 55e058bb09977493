// The level reader: format, registration callback, and the
// failures (missing root, missing MinCol/MaxCol, cells and codes out of range).
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "Base64.h"
#include "LevelFile.h"
#include "StoryNames.h"

namespace {
// Holds the outcome of one read. The tests build XML with node(), pass it to load(), which runs
// readLevelText and collects cells, row bounds, registered codes and log lines here, and then
// compare these with what the reader should keep, skip or reject.
struct Loaded {
    struct Box { BubbleGrid cells; };
    std::unique_ptr<Box> box{new Box};
    // Bound to the heap Box, not to the struct itself, so it still refers to the same cells after
    // a Loaded is moved out of load(). It must stay declared after box, which it is initialised
    // from.
    BubbleGrid& grid = box->cells;
    int minRow = -1, maxRow = -1;
    bool ok = false;
    std::vector<std::string> log;
    std::vector<std::vector<int>> flags;  // row, col, code
};

Loaded load(const std::string& xml) {
    Loaded l;
    // Both callbacks capture the local l by reference, so they are valid only while load() runs.
    l.ok = readLevelText(
        xml, l.grid, l.minRow, l.maxRow,
        [&](int r, int c, int code) { l.flags.push_back({r, c, code}); },
        [&](const std::string& s) { l.log.push_back(s); });
    return l;
}

// Nothing is checked here, so a test can write rows, columns and codes that the reader has to
// refuse.
std::string node(int r, int c, std::vector<int> codes) {
    std::string s = "<SpriteNode><R>" + std::to_string(r) + "</R><C>" + std::to_string(c) + "</C><F>";
    for (int code : codes) s += "<Flag>" + std::to_string(code) + "</Flag>";
    return s + "</F></SpriteNode>";
}

// Matches part of a line, so the rest of a message can be reworded without breaking the tests.
bool logged(const Loaded& l, const std::string& part) {
    for (auto& s : l.log)
        if (s.find(part) != std::string::npos) return true;
    return false;
}
}  // namespace

TEST(LevelFile, ReadsCellsInFileOrderAndRegistersCodes) {
    Loaded l = load("<Level>" + node(0, 0, {1, CELL_SHELL}) + "<MinCol>1</MinCol><MaxCol>8</MaxCol>" +
                    node(1, 2, {3, CELL_FROZEN}) + node(3, 4, {CELL_BOMB}) + node(1, 2, {5}) + "</Level>");
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.minRow, 1);
    EXPECT_EQ(l.maxRow, 8);
    EXPECT_TRUE((l.grid)[0][0].vecFlag.empty()) << "a node before MaxCol is ignored";
    EXPECT_EQ((l.grid)[1][2].vecFlag, (std::vector<int>{3, CELL_FROZEN, 5})) << "listed twice: both, in order";
    EXPECT_EQ((l.grid)[3][4].vecFlag, (std::vector<int>{CELL_BOMB}));
    // Two codes from the first (1, 2) node, one from the bomb and one from the repeated (1, 2)
    // node; the ignored node at (0, 0) registers none.
    EXPECT_EQ(l.flags.size(), 4u);
    EXPECT_EQ(l.flags[1], (std::vector<int>{1, 2, CELL_FROZEN}));
}

TEST(LevelFile, MissingElementsAndBrokenDocuments) {
    // With MinCol absent the position of MaxCol no longer matters: the nodes on both sides of it
    // are kept, and its value 5 is not reported either.
    Loaded noMin =
        load("<L>" + node(2, 2, {1, CELL_SHELL}) + "<MaxCol>5</MaxCol>" + node(3, 3, {2, CELL_SHELL}) + "</L>");
    EXPECT_TRUE(noMin.ok);
    EXPECT_EQ(noMin.minRow, -1);
    EXPECT_EQ(noMin.maxRow, -1);
    EXPECT_FALSE((noMin.grid)[2][2].vecFlag.empty()) << "every SpriteNode is read";
    EXPECT_FALSE((noMin.grid)[3][3].vecFlag.empty());

    Loaded noMax = load("<L><MinCol>2</MinCol>" + node(2, 2, {1, CELL_SHELL}) + "</L>");
    EXPECT_TRUE(noMax.ok);
    EXPECT_EQ(noMax.minRow, 2);
    EXPECT_EQ(noMax.maxRow, -1);

    // None of these texts yields a root element; the last is a declaration with nothing after it.
    for (const char* text : {"", "not xml at all", "<?xml version=\"1.0\"?>"}) {
        Loaded broken = load(text);
        EXPECT_FALSE(broken.ok) << text;
        EXPECT_TRUE(logged(broken, "RootElement is null")) << text;
    }
}

TEST(LevelFile, OutOfRangeInputNeverLeavesTheGrid) {
    struct Case { const char* name; std::string body; const char* logPart; };
    const Case cases[] = {
        {"row above 59", node(60, 0, {1, CELL_SHELL}), "outside the board"},
        {"negative row", node(-1, 0, {1, CELL_SHELL}), "outside the board"},
        {"column 9", node(2, 9, {1, CELL_SHELL}), "outside the board"},
        {"column 8 of an odd row", node(3, 8, {1, CELL_SHELL}), "outside the board"},
        {"negative column", node(2, -1, {1, CELL_SHELL}), "outside the board"},
        {"code 14", node(2, 2, {14}), "not a cell code"},
        {"negative code", node(2, 2, {-1}), "not a cell code"},
        {"anchor code from the file", node(2, 2, {CELL_ANCHOR}), "not a cell code"},
        {"row above MaxCol", node(9, 2, {1, CELL_SHELL}), "above MaxCol"},
        {"node without its three children", "<SpriteNode><R>1</R></SpriteNode>", "skipped"},
    };
    for (const Case& c : cases) {
        // The good node comes after the bad one, so finding it in the grid shows that the reader
        // carried on past the bad entry.
        Loaded l = load("<L><MinCol>0</MinCol><MaxCol>8</MaxCol>" + c.body + node(0, 1, {2, CELL_SHELL}) + "</L>");
        EXPECT_TRUE(l.ok) << c.name;
        EXPECT_TRUE(logged(l, c.logPart)) << c.name;
        int filled = 0;
        // Walks all BOARD_COLS columns, even on odd rows, so a stray write to column 8 of row 3
        // would be counted too.
        for (int r = 0; r < BOARD_ROWS; ++r)
            for (int col = 0; col < BOARD_COLS; ++col) filled += !(l.grid)[r][col].vecFlag.empty();
        EXPECT_EQ(filled, 1) << c.name << ": only the good cell after it is kept";
    }
    // A ceiling that would fall outside the grid rejects the whole level.
    for (int bad : {59, 70, -3}) {
        // The ceiling sits one row above MaxCol, so 59 would put it on row 60, past the last row,
        // 59.
        Loaded l = load("<L><MinCol>0</MinCol><MaxCol>" + std::to_string(bad) + "</MaxCol>" +
                        node(0, 1, {2, CELL_SHELL}) + "</L>");
        EXPECT_FALSE(l.ok) << bad;
        EXPECT_TRUE(logged(l, "level rejected")) << bad;
        EXPECT_EQ(l.maxRow, -1);
        EXPECT_TRUE((l.grid)[0][1].vecFlag.empty());
    }
    // A minimum above the maximum is dropped, not fatal: 9 against 4 leaves minRow at -1, while
    // maxRow and the cells are still read.
    Loaded inverted = load("<L><MinCol>9</MinCol><MaxCol>4</MaxCol>" + node(2, 1, {2, CELL_SHELL}) + "</L>");
    EXPECT_TRUE(inverted.ok);
    EXPECT_EQ(inverted.minRow, -1);
    EXPECT_EQ(inverted.maxRow, 4);
    EXPECT_TRUE(logged(inverted, "MinCol ignored"));
    EXPECT_FALSE(inverted.grid[2][1].vecFlag.empty());
    // The largest MaxCol that fits, with the ceiling on row 59.
    Loaded ok58 = load("<L><MinCol>0</MinCol><MaxCol>58</MaxCol>" + node(58, 1, {2, CELL_SHELL}) + "</L>");
    EXPECT_TRUE(ok58.ok);
    EXPECT_EQ(ok58.maxRow, 58);
}

// The shipped levels and this reader must agree: every file decodes, has its
// ceiling inside the grid, and needs no cell skipped.
TEST(LevelFile, ShippedLevelsReadCleanly) {
    int read = 0;
    for (int s = 1; s <= STORY_COUNT; ++s) {
        const std::string story = storyName(s);
        for (int level = 1; level <= 25; ++level) {
            std::string path = std::string(BA_TEST_ASSETS) + "/LevelData/" + story + "/" + story + "_" +
                               std::to_string(level) + ".xml";
            FILE* f = std::fopen(path.c_str(), "rb");
            if (!f) continue;
            std::string encoded;
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) encoded.append(buf, n);
            std::fclose(f);
            std::string xml = base64Decode(reinterpret_cast<const unsigned char*>(encoded.data()), (int)encoded.size());
            Loaded l = load(xml);
            EXPECT_TRUE(l.ok) << path;
            // A skipped cell still leaves ok true, so only an empty log shows that the whole file
            // was accepted.
            EXPECT_TRUE(l.log.empty()) << path << ": " << (l.log.empty() ? "" : l.log.front());
            // Also catches a file without MaxCol, which would leave maxRow at -1.
            EXPECT_GE(l.maxRow, 1) << path;
            EXPECT_LE(l.maxRow, 58) << path;
            ++read;
        }
    }
    if (read == 0) GTEST_SKIP() << "no generated level assets";
    // Six stories of 25 levels. Files that cannot be opened are passed over above, so a partial
    // set fails here, while a wholly absent one skips the test.
    EXPECT_EQ(read, 150);
}
