// The 150 shipped levels and the two first progress files: every board is sensible, the
// difficulty climbs, each element first appears on the level whose hint picture explains it,
// and the generated assets are exactly what the compiler makes from the sources.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Base64.h"
#include "BoardGeometry.h"
#include "LevelBoard.h"
#include "LevelCheck.h"
#include "LevelFile.h"
#include "LevelXml.h"
#include "StoryNames.h"

using levelc::checkSensible;
using levelc::compileLevelText;
using levelc::Diagnostic;
using levelc::LevelBoard;
using levelc::parseLevelSource;
using levelc::readWholeFile;

namespace {
const std::string kLevels = std::string(BA_SOURCE_DIR) + "/content/levels/";
const std::string kProgress = std::string(BA_SOURCE_DIR) + "/content/progress/";
// The generated tree, as opposed to the two source folders above. Tests that read it skip when
// they find nothing to compare there.
const std::string kAssets = std::string(BA_TEST_ASSETS) + "/";

// Story 1, level 3 gives Forest/Forest_3.txt under the level folder. The file name has to agree
// with the story and level in the header, or the parser refuses the source.
std::string sourcePath(int story, int level) {
    std::string name = storyName(story);
    return kLevels + name + "/" + name + "_" + std::to_string(level) + ".txt";
}

// The text is kept beside the parsed board because the compile tests start from the source text,
// not from the board.
struct Shipped {
    LevelBoard board;
    std::string text;
};

// Parsed once for the whole suite: 150 small files.
const std::map<std::pair<int, int>, Shipped>& shippedLevels() {
    // The lambda runs on the first call only, and every later call returns the same map. The tests
    // share it, so it is handed out as const.
    static std::map<std::pair<int, int>, Shipped> levels = [] {
        std::map<std::pair<int, int>, Shipped> out;
        for (int s = 1; s <= 6; ++s)
            for (int l = 1; l <= 25; ++l) {
                Shipped lv;
                std::vector<Diagnostic> errors;
                // A level that cannot be read or parsed is left out of the map, without a failure
                // here. The first test names each missing one. Tests that use at() first assert
                // that there are 150 entries, since at() throws on a missing key.
                if (readWholeFile(sourcePath(s, l), lv.text) &&
                    parseLevelSource(lv.text, sourcePath(s, l), lv.board, errors))
                    out[{s, l}] = lv;
            }
        return out;
    }();
    return levels;
}

// The values index kElementNames, so both lists must keep the same order. kElementCount stays
// last, where it equals the number of elements.
enum Element { kCobweb, kPoison, kIce, kFrozen, kNeedle, kSwirl, kBomb, kElementCount };
const char* const kElementNames[] = {"cobweb", "poison", "cracked ice", "frozen ball", "needle", "swirl",
                                     "time bomb"};

// Collects the kinds of special on a board, each once however often it occurs. Codes 0 to 5 and 9
// match none of the tests, so a plain coloured ball {0, 9} adds nothing.
std::set<int> elementsOf(const LevelBoard& b) {
    std::set<int> found;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) {
            const std::vector<int>& v = b.codes(r, c);
            if (v.empty()) continue;
            // Every code of the cell is looked at, not just the first, because a special can sit
            // on an animal: {3, 13} is animal 3 with a cobweb.
            for (int code : v) {
                if (code == 13) found.insert(kCobweb);
                if (code == 6) found.insert(kPoison);
                if (code == 8) found.insert(kIce);
                if (code == 10) found.insert(kFrozen);
                if (code == 11) found.insert(kNeedle);
                if (code == 12) found.insert(kSwirl);
                if (code == 7) found.insert(kBomb);
            }
        }
    return found;
}

// The first code decides: {2, 8} is animal 2, while {6} and an empty cell give -1. Callers must
// test for -1 before comparing two cells, or two empty cells would count as equal.
int animalOf(const LevelBoard& b, int r, int c) {
    const std::vector<int>& v = b.codes(r, c);
    return !v.empty() && v[0] <= 5 ? v[0] : -1;
}

// The longest run of one animal side by side in a board row.
int longestRunInARow(const LevelBoard& b) {
    int longest = 0;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0, run = 0; c < BOARD_COLS; ++c) {
            int a = animalOf(b, r, c);
            // An empty cell or special resets the run to 0, a new animal starts it at 1 and the
            // same animal as on the left adds 1, so B B K gives 1, 2, 1. The c > 0 test must come
            // first, as it guards the look at column c - 1.
            run = a < 0 ? 0 : (c > 0 && a == animalOf(b, r, c - 1) ? run + 1 : 1);
            longest = std::max(longest, run);
        }
    return longest;
}

// The largest group of one animal joined by the game's neighbour rule: what one shot of
// that animal would burst at once.
int largestGroup(const LevelBoard& b) {
    // Holds every cell already put in a group, so each group is walked once, from the first of its
    // cells that the scan meets.
    std::set<std::pair<int, int>> seen;
    int largest = 0;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) {
            int a = animalOf(b, r, c);
            if (a < 0 || seen.count({r, c})) continue;
            std::vector<std::pair<int, int>> group{{r, c}};
            seen.insert({r, c});
            // The group is also the work list: cells added in the loop are visited later by the
            // same loop, until no new neighbour turns up. An index is used because push_back may
            // move the vector's contents and would invalidate an iterator.
            for (size_t i = 0; i < group.size(); ++i)
                for (const CellRef& n : cellNeighbours(group[i].first, group[i].second))
                    if (animalOf(b, n.nRow, n.nCol) == a && seen.insert({n.nRow, n.nCol}).second)
                        group.push_back({n.nRow, n.nCol});
            largest = std::max(largest, (int)group.size());
        }
    return largest;
}

// Both ends count: rows 2 to 6 make 5 rows.
int rowsOf(const LevelBoard& b) { return b.highestRow() - b.lowestRow() + 1; }

// Counts distinct animals by the first code of each cell, so a ball under ice or cobweb still adds
// its colour, while a cell that starts with a special's code does not. The result is at most 6.
int colourCount(const LevelBoard& b) {
    std::set<int> colours;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            if (!b.codes(r, c).empty() && b.codes(r, c)[0] <= 5) colours.insert(b.codes(r, c)[0]);
    return (int)colours.size();
}
}  // namespace

TEST(ShippedLevels, AllOneHundredFiftyParseAndAreSensible) {
    const auto& levels = shippedLevels();
    for (int s = 1; s <= 6; ++s)
        for (int l = 1; l <= 25; ++l) {
            auto it = levels.find({s, l});
            // find() instead of at() lets the test name every missing level and still check the
            // others.
            if (it == levels.end()) {
                ADD_FAILURE() << sourcePath(s, l) << " is missing or does not compile";
                continue;
            }
            // The story and level in the header must agree with the place the file was loaded
            // from.
            EXPECT_EQ(it->second.board.story, storyName(s));
            EXPECT_EQ(it->second.board.level, l);
            for (const std::string& p : checkSensible(it->second.board))
                ADD_FAILURE() << sourcePath(s, l) << ": " << p;
        }
}

// Difficulty is measured in two ways: within a story by a score of rows and colours, and between
// stories by the sum of all rows.
TEST(ShippedLevels, DifficultyClimbsWithinAndAcrossStories) {
    const auto& levels = shippedLevels();
    ASSERT_EQ(levels.size(), 150u);
    int previousStoryRows = 0;
    for (int s = 1; s <= 6; ++s) {
        int sumFirst = 0, sumLast = 0, storyRows = 0;
        for (int l = 1; l <= 25; ++l) {
            const LevelBoard& b = levels.at({s, l}).board;
            int rows = rowsOf(b);
            EXPECT_GE(rows, 6) << storyName(s) << " " << l;
            EXPECT_LE(rows, 40) << storyName(s) << " " << l;
            EXPECT_LE(b.cellCount(), 170) << storyName(s) << " " << l << ": too many bubbles for 60 shots";
            // A board scores its rows plus three for each colour, so 10 rows with 4 colours give
            // 22. Levels 1 to 8 and 18 to 25 are eight boards each, which makes the two sums
            // comparable.
            if (l <= 8) sumFirst += rows + 3 * colourCount(b);
            if (l >= 18) sumLast += rows + 3 * colourCount(b);
            storyRows += rows;
        }
        EXPECT_LT(sumFirst, sumLast) << storyName(s) << ": the late levels must be harder than the early ones";
        // The count before the first story is 0, so the check begins to matter with story 2.
        EXPECT_GT(storyRows, previousStoryRows) << storyName(s) << " is not taller than the story before";
        previousStoryRows = storyRows;
    }
    // The opening boards must be small. As the patch test asks for at least 3 colours on every
    // board, these five have to use exactly 3.
    for (int l = 1; l <= 5; ++l) {
        EXPECT_LE(rowsOf(levels.at({1, l}).board), 10) << "Forest " << l;
        EXPECT_LE(colourCount(levels.at({1, l}).board), 3) << "Forest " << l;
    }
    // Late Volcano boards are at least twice as tall as the first ones of Forest; beyond
    // that, difficulty comes from colours, patch size and specials, not height alone.
    int tallest = 0, firstTallest = 0;
    // Only the tallest of levels 15 to 25 counts, not each of them: if the tallest opening board
    // has 10 rows, one late board of 20 is enough.
    for (int l = 15; l <= 25; ++l) tallest = std::max(tallest, rowsOf(levels.at({6, l}).board));
    for (int l = 1; l <= 5; ++l) firstTallest = std::max(firstTallest, rowsOf(levels.at({1, l}).board));
    EXPECT_GE(tallest, 2 * firstTallest) << "the last story reaches tall boards";
}

TEST(ShippedLevels, BoardsAreMixedPatchesNotStripes) {
    // A stripe (a row of one animal, or a band two rows deep) bursts or drops a whole
    // layer with one shot; the boards are patches of a few cells of each animal instead.
    const auto& levels = shippedLevels();
    ASSERT_EQ(levels.size(), 150u);
    for (const auto& [key, lv] : levels) {
        std::string name = std::string(storyName(key.first)) + " " + std::to_string(key.second);
        // The run looks at one row only. The group check that follows also catches bands that
        // spread over several rows.
        EXPECT_LE(longestRunInARow(lv.board), 6) << name << ": a stripe across the board";
        EXPECT_LE(largestGroup(lv.board), 12) << name << ": one shot bursts too much of the board";
        EXPECT_GE(colourCount(lv.board), 3) << name;
    }
}

TEST(ShippedLevels, ElementsFirstAppearWhereTheirHintPictureExplainsThem) {
    // dialog_<story index>_<level>.png is shown on exactly these levels.
    struct Intro {
        int element, story, level;
    } intros[] = {
        {kNeedle, 2, 1}, {kCobweb, 2, 2}, {kIce, 2, 3}, {kPoison, 2, 4},
        {kFrozen, 3, 1}, {kSwirl, 4, 1}, {kBomb, 5, 1},
    };
    const auto& levels = shippedLevels();
    ASSERT_EQ(levels.size(), 150u);
    // Maps each element to the story and level where it first occurs. The loops run in playing
    // order and a key is never overwritten, so the earliest place stays.
    std::map<int, std::pair<int, int>> first;
    for (int s = 1; s <= 6; ++s)
        for (int l = 1; l <= 25; ++l)
            for (int e : elementsOf(levels.at({s, l}).board))
                if (!first.count(e)) first[e] = {s, l};
    for (const Intro& in : intros) {
        // This must stop the test, because first[...] below would insert a {0, 0} entry for an
        // element that was not found.
        ASSERT_TRUE(first.count(in.element)) << kElementNames[in.element] << " never appears";
        EXPECT_EQ(first[in.element], std::make_pair(in.story, in.level))
            << kElementNames[in.element] << " first appears in " << storyName(first[in.element].first) << " "
            << first[in.element].second;
    }
    // Elements are introduced from story 2 on, so none may turn up anywhere in story 1.
    for (int l = 1; l <= 25; ++l)
        EXPECT_TRUE(elementsOf(levels.at({1, l}).board).empty()) << "Forest " << l << " must be colours only";
    // The last story opens with every special on one board.
    EXPECT_EQ(elementsOf(levels.at({6, 1}).board).size(), (size_t)kElementCount);
}

TEST(ShippedLevels, CompileIdenticallyEveryTimeAndMatchTheBuiltAssets) {
    const auto& levels = shippedLevels();
    // Counts the built files that were found. None at all means that the content build is off and
    // leads to a skip; otherwise all 150 must be there, so a partly built tree fails.
    int compared = 0;
    for (const auto& [key, lv] : levels) {
        std::string name = std::string(storyName(key.first)) + "_" + std::to_string(key.second);
        std::string first, second;
        std::vector<Diagnostic> errors;
        ASSERT_TRUE(compileLevelText(lv.text, name + ".txt", first, errors));
        // The second compile in the same process would show output that depends on state left by
        // the first.
        ASSERT_TRUE(compileLevelText(lv.text, name + ".txt", second, errors));
        EXPECT_EQ(first, second) << name;
        std::string built;
        if (readWholeFile(kAssets + "LevelData/" + storyName(key.first) + "/" + name + ".xml", built)) {
            EXPECT_EQ(built, first) << name << " in the asset tree is stale";
            ++compared;
        }
    }
    // The skip comes after the loop, so the two compiles of each level are compared even without
    // an asset tree.
    if (compared == 0) GTEST_SKIP() << "no LevelData in " << kAssets << " (content build off)";
    EXPECT_EQ(compared, 150);
}

// Every shipped asset, decoded and read by the game itself, gives the designer's board with
// no complaint in the log, and a ceiling row the game can hang it from.
TEST(ShippedLevels, GameReadsEveryAssetAsDrawn) {
    // The asset is compiled here from the source text, so this test does not need the built tree.
    const auto& levels = shippedLevels();
    ASSERT_EQ(levels.size(), 150u);
    for (const auto& [key, lv] : levels) {
        std::string name = std::string(storyName(key.first)) + "_" + std::to_string(key.second);
        std::string asset;
        std::vector<Diagnostic> errors;
        ASSERT_TRUE(compileLevelText(lv.text, name + ".txt", asset, errors));
        std::string xml = ::base64Decode(reinterpret_cast<const unsigned char*>(asset.data()), (int)asset.size());
        BubbleGrid grid;
        int minRow = -1, maxRow = -1;
        std::vector<std::string> log;
        ASSERT_TRUE(readLevelText(xml, grid, minRow, maxRow, nullptr,
                                  [&](const std::string& line) { log.push_back(line); }))
            << name;
        EXPECT_TRUE(log.empty()) << name << ": " << log.front();
        // The reader's row range must match the board's own lowest and highest row. 58 is the
        // limit the compiler itself enforces when it refuses a MaxCol of 59.
        EXPECT_EQ(minRow, lv.board.lowestRow()) << name;
        EXPECT_EQ(maxRow, lv.board.highestRow()) << name;
        EXPECT_LE(maxRow, 58) << name;
        for (int r = 0; r < BOARD_ROWS; ++r)
            for (int c = 0; c < BOARD_COLS; ++c) ASSERT_EQ(grid[r][c].vecFlag, lv.board.codes(r, c)) << name;
    }
}

TEST(ProgressFiles, StoryConfigOpensStoryOneAndLocksTheRest) {
    // This TinyXML setting is global to the process and acts during parsing, so it has to come
    // before LoadFile. With it off, white space inside text is kept, and stray blanks in a field
    // would fail the comparisons.
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument doc((kProgress + "storyConfig.xml").c_str());
    ASSERT_TRUE(doc.LoadFile()) << doc.ErrorDesc();
    TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    // Stories are numbered by their position in the file, so their order matters: the third entry
    // must name story_title_3.png.
    int story = 0;
    for (TiXmlElement* s = root->FirstChildElement(); s; s = s->NextSiblingElement()) {
        ++story;
        std::vector<std::string> fields;
        // GetText returns null for an element without text, and a std::string cannot be built from
        // null.
        for (TiXmlElement* f = s->FirstChildElement(); f; f = f->NextSiblingElement())
            fields.push_back(f->GetText() ? f->GetText() : "");
        // Fields are checked by position, so the count has to be right before they are indexed.
        ASSERT_EQ(fields.size(), 6u) << "story " << story;
        EXPECT_EQ(fields[0], "story_title_" + std::to_string(story) + ".png");
        EXPECT_EQ(fields[1], "story_open_" + std::to_string(story) + ".png");
        EXPECT_EQ(fields[2], "story_lock_" + std::to_string(story) + ".png");
        EXPECT_EQ(fields[3], story == 1 ? "0" : "1") << "story " << story;
        EXPECT_EQ(fields[4], "0");
        EXPECT_EQ(fields[5], "75");
    }
    // The checks in the loop do not run for an empty root, so the number of stories is tested as
    // well.
    EXPECT_EQ(story, 6);
}

TEST(ProgressFiles, LevelConfigOpensLevelOneOfEveryStory) {
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument doc((kProgress + "levelConfig.xml").c_str());
    ASSERT_TRUE(doc.LoadFile()) << doc.ErrorDesc();
    TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    std::set<std::string> ids;
    for (TiXmlElement* s = root->FirstChildElement(); s; s = s->NextSiblingElement()) {
        // The attribute must exist before it is put in the set, since a std::string cannot be made
        // from null.
        ASSERT_NE(s->Attribute("id"), nullptr);
        ids.insert(s->Attribute("id"));
        TiXmlElement* level = s->FirstChildElement();
        ASSERT_NE(level, nullptr) << "story " << s->Attribute("id");
        // EXPECT_STREQ accepts a null pointer, so a level element without text fails the check
        // instead of crashing.
        EXPECT_STREQ(level->GetText(), "0");
        EXPECT_EQ(level->NextSiblingElement(), nullptr) << "only level 1 is open at first start";
    }
    EXPECT_EQ(ids, (std::set<std::string>{"1", "2", "3", "4", "5", "6"}));
}

// The sources must be readable, while a built copy that is absent is passed over. The test is
// skipped only when neither file is in the asset tree.
TEST(ProgressFiles, AssetTreeHoldsByteCopies) {
    int compared = 0;
    for (const char* name : {"storyConfig.xml", "levelConfig.xml"}) {
        std::string source, built;
        ASSERT_TRUE(readWholeFile(kProgress + name, source));
        if (!readWholeFile(kAssets + name, built)) continue;
        EXPECT_EQ(built, source) << name;
        ++compared;
    }
    if (compared == 0) GTEST_SKIP() << "no progress files in " << kAssets << " (content build off)";
}
