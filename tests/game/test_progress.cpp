// The progress store on real files: the first copy out of the shipped assets, the
// 2 -> 1 -> 3 star sequence and the story totals it writes, level 25, opening a
// story, saves cut before their rename, and damaged writable copies.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "GameReset.h"
#include "XmlManager.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using engine::FileUtils;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string shipped(const std::string& name) { return readFile(std::string(BA_SOURCE_DIR) + "/content/progress/" + name); }

// Replaces the first `from` after the `nth` occurrence of `anchor` (1-based) by `to`.
std::string replaceAfter(std::string text, const std::string& anchor, int nth, const std::string& from,
                         const std::string& to) {
    size_t at = 0;
    for (int i = 0; i < nth; ++i) at = text.find(anchor, i == 0 ? 0 : at + 1);
    at = text.find(from, at);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class ProgressStore : public ::testing::Test {
protected:
    void SetUp() override {
        resetApplication();
        char tmpl[] = "/tmp/bubble-ark-progress-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = std::string(tmpl) + "/";
        FileUtils::getInstance()->setAssetRoot(BA_TEST_ASSETS);
        FileUtils::getInstance()->setWritablePath(dir);
        xml = XmlManager::shareXmlManager();
    }
    void TearDown() override {
        resetApplication();
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }

    std::string story() const { return readFile(dir + "storyConfig.xml"); }
    std::string levels() const { return readFile(dir + "levelConfig.xml"); }
    // A new inode means the file was replaced (every save renames a side file over it).
    ino_t inode(const char* name) const {
        struct stat st;
        return ::stat((dir + name).c_str(), &st) == 0 ? st.st_ino : 0;
    }
    void placeFixture(const char* fixture, const char* as) {
        writeFile(dir + as, readFile(std::string(BA_TEST_FIXTURES) + "/progress/" + fixture));
    }
    // Cuts every save whose side file belongs to `name` just before its rename, as
    // a process killed at that moment would.
    void killSavesOf(const std::string& name) {
        FileUtils::getInstance()->setBeforeRenameHookForTesting(
            [name](const std::string& tmp) { return tmp.find("/" + name + ".tmp-") == std::string::npos; });
    }

    std::string dir;
    XmlManager* xml = nullptr;
};

TEST_F(ProgressStore, FirstUseCopiesTheAssetsAndLaterUsesReadTheCopy) {
    ASSERT_FALSE(xml->isFileExist("storyConfig.xml"));
    EXPECT_FALSE(xml->isFileExist(nullptr));
    ASSERT_TRUE(xml->SetStoryInfo());
    ASSERT_TRUE(xml->SetLevelInfo());
    EXPECT_EQ(story(), shipped("storyConfig.xml"));
    EXPECT_EQ(levels(), shipped("levelConfig.xml"));

    ASSERT_EQ(xml->m_vStories.size(), 6u);
    EXPECT_STREQ(xml->m_vStories[0].szTitleImage, "story_title_1.png");
    EXPECT_STREQ(xml->m_vStories[5].szLockImage, "story_lock_6.png");
    EXPECT_FALSE(xml->m_vStories[0].bLock);
    for (int s = 1; s < 6; ++s) EXPECT_TRUE(xml->m_vStories[s].bLock) << s;
    EXPECT_EQ(xml->m_vStories[2].iMaxStars, 75);
    EXPECT_EQ(xml->m_vLevelStars, std::vector<int>{0});
    EXPECT_EQ(xml->m_iStoryStars, 0);

    // From now on the writable copy is the progress, whatever the asset says.
    writeFile(dir + "storyConfig.xml", replaceAfter(story(), "<Story", 1, "<Stars>0<", "<Stars>7<"));
    writeFile(dir + "levelConfig.xml", replaceAfter(levels(), "id=\"1\"", 1, "<item>0</item>",
                                                    "<item>3</item><item>2</item><item>0</item>"));
    ASSERT_TRUE(xml->SetStoryInfo());
    ASSERT_TRUE(xml->SetLevelInfo());
    EXPECT_EQ(xml->m_vStories[0].iStars, 7);
    EXPECT_EQ(xml->m_vLevelStars, (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(xml->m_iStoryStars, 5);
}

TEST_F(ProgressStore, WinsTwoThenOneThenThree) {
    xml->m_iCurStory = 2;
    ASSERT_TRUE(xml->SetStoryInfo());
    ASSERT_TRUE(xml->SetLevelInfo());
    EXPECT_FALSE(xml->isNextLevelOpen());

    // First win: the level holds 2, level 2 opens, the story's field 5 grows by 2;
    // both files keep the shipped formatting.
    ASSERT_TRUE(xml->SaveLevelConfigInfo(2));
    EXPECT_EQ(xml->m_iStarGain, 2);
    EXPECT_EQ(xml->m_iStoryStars, 2);
    EXPECT_TRUE(xml->m_vLevelStars.empty()) << "refilled by the next level selection";
    EXPECT_EQ(levels(), replaceAfter(shipped("levelConfig.xml"), "id=\"2\"", 1, "<item>0</item>",
                                     "<item>2</item>\n        <item>0</item>"));
    EXPECT_EQ(story(), replaceAfter(shipped("storyConfig.xml"), "<Story", 2, "<Stars>0<", "<Stars>2<"));
    EXPECT_TRUE(xml->isNextLevelOpen());

    // Worse: nothing is paid and neither file is written.
    ino_t levelFile = inode("levelConfig.xml"), storyFile = inode("storyConfig.xml");
    std::string before = levels();
    ASSERT_TRUE(xml->SaveLevelConfigInfo(1));
    EXPECT_EQ(xml->m_iStarGain, 0);
    EXPECT_EQ(xml->m_iStoryStars, 2);
    EXPECT_EQ(levels(), before);
    EXPECT_EQ(inode("levelConfig.xml"), levelFile);
    EXPECT_EQ(inode("storyConfig.xml"), storyFile);

    // Better: only the difference, and no second level 2.
    ASSERT_TRUE(xml->SaveLevelConfigInfo(3));
    EXPECT_EQ(xml->m_iStarGain, 1);
    EXPECT_EQ(xml->m_iStoryStars, 3);
    ASSERT_TRUE(xml->SetLevelInfo());
    EXPECT_EQ(xml->m_vLevelStars, (std::vector<int>{3, 0}));
    ASSERT_TRUE(xml->SetStoryInfo());
    EXPECT_EQ(xml->m_vStories[1].iStars, 3);
    EXPECT_EQ(xml->m_vStories[0].iStars, 0) << "another story keeps its total";
}

TEST_F(ProgressStore, LevelTwentyFiveIsTheLastOfAStory) {
    std::string items;
    for (int i = 1; i <= 24; ++i) items += "<item>3</item>";
    writeFile(dir + "levelConfig.xml", "<Levels><Story id=\"1\">" + items + "<item>0</item></Story></Levels>");
    xml->m_iCurLevel = 25;
    ASSERT_TRUE(xml->SetLevelInfo());
    ASSERT_TRUE(xml->SaveLevelConfigInfo(3));
    EXPECT_EQ(xml->m_iStarGain, 3);
    EXPECT_EQ(xml->m_iStoryStars, 75);
    EXPECT_FALSE(xml->isNextLevelOpen());
    ASSERT_TRUE(xml->SetLevelInfo());
    EXPECT_EQ(xml->m_vLevelStars.size(), 25u);
    EXPECT_EQ(xml->m_vLevelStars.back(), 3);
    ASSERT_TRUE(xml->SetStoryInfo());
    EXPECT_EQ(xml->m_vStories[0].iStars, 75);
}

// A result out of range is turned away untouched: the last gain stays as it was.
// A result for a level that cannot take it records nothing and gains nothing (the
// victory pays only for a call that returned true, so neither is paid).
TEST_F(ProgressStore, ResultsThatRecordNothingPayNothing) {
    ASSERT_TRUE(xml->SetLevelInfo());
    struct Case {
        const char* what;
        int story, level, stars;
        int gainAfter;
    } cases[] = {
        {"no stars", 1, 1, 0, 2},
        {"four stars", 1, 1, 4, 2},
        {"a level that is not open", 1, 3, 3, 0},
        {"level 26", 1, 26, 3, 0},
        {"a story with no entry", 7, 1, 3, 0},
    };
    for (const auto& c : cases) {
        xml->m_iCurStory = 1;
        xml->m_iCurLevel = 1;
        writeFile(dir + "levelConfig.xml", shipped("levelConfig.xml"));
        ASSERT_TRUE(xml->SaveLevelConfigInfo(2));
        ASSERT_EQ(xml->m_iStarGain, 2);
        std::string before = levels();
        ino_t file = inode("levelConfig.xml");
        xml->m_iCurStory = c.story;
        xml->m_iCurLevel = c.level;
        EXPECT_FALSE(xml->SaveLevelConfigInfo(c.stars)) << c.what;
        EXPECT_EQ(xml->m_iStarGain, c.gainAfter) << c.what;
        EXPECT_EQ(levels(), before) << c.what;
        EXPECT_EQ(inode("levelConfig.xml"), file) << c.what;
    }
}

TEST_F(ProgressStore, AStoryOpensAtItsThreshold) {
    ASSERT_TRUE(xml->SetStoryInfo());
    EXPECT_TRUE(xml->canOpenStory(1));
    struct Case {
        int story, previousStars;
        bool opens;
    } cases[] = {{2, 29, false}, {2, 30, true}, {3, 29, false}, {3, 30, true},
                 {4, 39, false}, {4, 40, true}, {5, 45, true},  {6, 49, false}, {6, 50, true}};
    for (const auto& c : cases) {
        xml->m_vStories[c.story - 2].iStars = c.previousStars;
        EXPECT_EQ(xml->canOpenStory(c.story), c.opens) << c.story << " at " << c.previousStars;
    }
    EXPECT_FALSE(xml->canOpenStory(7));
    EXPECT_FALSE(xml->canOpenStory(0));

    // Story 3 is tapped once story 2 holds 30 stars: opened on disk, for good.
    xml->m_iCurStory = 2;
    xml->m_iStoryStars = 30;
    ASSERT_TRUE(xml->SaveStoryConfigInfo());
    ASSERT_TRUE(xml->SetStoryInfo());
    EXPECT_EQ(xml->m_vStories[1].iStars, 30);
    xml->m_iCurStory = 3;
    ASSERT_TRUE(xml->canOpenStory(3));
    ASSERT_TRUE(xml->openTheStory());
    EXPECT_TRUE(xml->m_vStories[2].bLock) << "the list is a snapshot until SetStoryInfo";
    ASSERT_TRUE(xml->SetStoryInfo());
    EXPECT_FALSE(xml->m_vStories[2].bLock);
    EXPECT_TRUE(xml->m_vStories[3].bLock);

    std::string before = story();
    xml->m_iCurStory = 7;
    EXPECT_FALSE(xml->openTheStory());
    EXPECT_FALSE(xml->SaveStoryConfigInfo());
    EXPECT_EQ(story(), before);
}

TEST_F(ProgressStore, ASaveCutBeforeItsRenameKeepsTheOldFile) {
    ASSERT_TRUE(xml->SetStoryInfo());
    ASSERT_TRUE(xml->SetLevelInfo());
    std::string oldLevels = levels(), oldStory = story();

    killSavesOf("levelConfig.xml");
    EXPECT_FALSE(xml->SaveLevelConfigInfo(2));
    EXPECT_EQ(xml->m_iStarGain, 0) << "nothing was recorded, so nothing is paid";
    EXPECT_EQ(xml->m_iStoryStars, 0);
    EXPECT_EQ(levels(), oldLevels);
    EXPECT_EQ(story(), oldStory);

    // Killed between the two saves: the level is recorded (and paid once), the story
    // total lags behind, and the next win of any kind brings it up to date.
    killSavesOf("storyConfig.xml");
    EXPECT_TRUE(xml->SaveLevelConfigInfo(2));
    EXPECT_EQ(xml->m_iStarGain, 2);
    EXPECT_EQ(story(), oldStory);
    FileUtils::getInstance()->setBeforeRenameHookForTesting(nullptr);
    EXPECT_TRUE(xml->SaveLevelConfigInfo(1));
    EXPECT_EQ(xml->m_iStarGain, 0);
    ASSERT_TRUE(xml->SetStoryInfo());
    EXPECT_EQ(xml->m_vStories[0].iStars, 2);

    // The story that is opened while its save dies stays locked.
    xml->m_iCurStory = 2;
    killSavesOf("storyConfig.xml");
    EXPECT_FALSE(xml->openTheStory());
    FileUtils::getInstance()->setBeforeRenameHookForTesting(nullptr);
    ASSERT_TRUE(xml->SetStoryInfo());
    EXPECT_TRUE(xml->m_vStories[1].bLock);
}

TEST_F(ProgressStore, AFirstCopyCutBeforeItsRenameIsMadeAgain) {
    engine::LogCapture log;
    killSavesOf("storyConfig.xml");
    EXPECT_FALSE(xml->SetStoryInfo());
    EXPECT_TRUE(log.contains("Load File Error!"));
    EXPECT_FALSE(xml->isFileExist("storyConfig.xml"));
    EXPECT_TRUE(xml->m_vStories.empty());
    FileUtils::getInstance()->setBeforeRenameHookForTesting(nullptr);
    ASSERT_TRUE(xml->SetStoryInfo());
    EXPECT_EQ(story(), shipped("storyConfig.xml"));
}

// A writable copy that does not parse is reported: the call fails with empty
// lists and pays nothing, nothing crashes, and the copy is kept beside as
// "<name>.broken" while the first copy takes its place, so the player is not
// left without a story or a level for good.
TEST_F(ProgressStore, UnreadableCopiesAreReportedKeptAsideAndStartedAfresh) {
    std::string level = shipped("levelConfig.xml"), stories = shipped("storyConfig.xml");
    struct Case {
        const char* what;
        std::string levelText, storyText;
    } cases[] = {
        {"cut in half", level.substr(0, level.size() / 2), stories.substr(0, stories.size() / 2)},
        {"cut before the last closing tag", level.substr(0, level.rfind("</")),
         stories.substr(0, stories.rfind("</"))},
        {"empty", "", ""},
        {"not XML", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "progress"},
        {"a declaration only", "<?xml version=\"1.0\" ?>\n", "<?xml version=\"1.0\" ?>\n"},
    };
    for (const auto& c : cases) {
        // Each operation meets a broken copy of its own.
        auto breakBoth = [&] {
            writeFile(dir + "levelConfig.xml", c.levelText);
            writeFile(dir + "storyConfig.xml", c.storyText);
        };
        breakBoth();
        xml->m_iStarGain = 2;
        xml->m_iStoryStars = 5;
        engine::LogCapture log;
        EXPECT_FALSE(xml->SetLevelInfo()) << c.what;
        EXPECT_TRUE(xml->m_vLevelStars.empty()) << c.what;
        EXPECT_EQ(xml->m_iStoryStars, 0) << c.what;
        breakBoth();
        EXPECT_FALSE(xml->SaveLevelConfigInfo(3)) << c.what;
        EXPECT_EQ(xml->m_iStarGain, 0) << c.what;
        breakBoth();
        EXPECT_FALSE(xml->isNextLevelOpen()) << c.what;
        breakBoth();
        EXPECT_FALSE(xml->SetStoryInfo()) << c.what;
        EXPECT_TRUE(xml->m_vStories.empty()) << c.what;
        breakBoth();
        EXPECT_FALSE(xml->openTheStory()) << c.what;
        breakBoth();
        EXPECT_FALSE(xml->SaveStoryConfigInfo()) << c.what;
        EXPECT_FALSE(xml->SetLevelInfo()) << c.what << ": the level copy the last step broke";
        EXPECT_TRUE(log.contains("Load File Error!")) << c.what;
        EXPECT_EQ(readFile(dir + "levelConfig.xml.broken"), c.levelText) << c.what;
        EXPECT_EQ(readFile(dir + "storyConfig.xml.broken"), c.storyText) << c.what;
        EXPECT_EQ(levels(), shipped("levelConfig.xml")) << c.what;
        EXPECT_EQ(story(), shipped("storyConfig.xml")) << c.what;
        ASSERT_TRUE(xml->SetLevelInfo()) << c.what << ": the next read starts afresh";
        EXPECT_EQ(xml->m_vLevelStars, std::vector<int>{0}) << c.what;
        ASSERT_TRUE(xml->SetStoryInfo()) << c.what;
        EXPECT_EQ(xml->m_vStories.size(), 6u) << c.what;
    }
}

// Files damaged by hand but readable: a story without an id, a second entry for
// story 1, a level without text or with 9 stars, stories with missing fields.
TEST_F(ProgressStore, DamagedEntriesCountAsZeroOrAbsent) {
    placeFixture("levelConfig_damaged.xml", "levelConfig.xml");
    placeFixture("storyConfig_damaged.xml", "storyConfig.xml");
    ASSERT_TRUE(xml->SetLevelInfo());
    EXPECT_EQ(xml->m_vLevelStars, (std::vector<int>{2, 0, 0, 0}));
    EXPECT_EQ(xml->m_iStoryStars, 2);

    struct Win {
        int level, stars, gain, storyStars;
    } wins[] = {{2, 3, 3, 5}, {3, 1, 1, 6}, {4, 2, 2, 8}};
    for (const auto& w : wins) {
        xml->m_iCurLevel = w.level;
        ASSERT_TRUE(xml->SaveLevelConfigInfo(w.stars)) << w.level;
        EXPECT_EQ(xml->m_iStarGain, w.gain) << w.level;
        EXPECT_EQ(xml->m_iStoryStars, w.storyStars) << w.level;
    }
    ASSERT_TRUE(xml->SetLevelInfo());
    EXPECT_EQ(xml->m_vLevelStars, (std::vector<int>{2, 3, 1, 2, 0})) << "level 4's first win opened level 5";
    ASSERT_TRUE(xml->SetStoryInfo());
    EXPECT_EQ(xml->m_vStories[0].iStars, 8);

    // Story 2's entry lists no level; story 3 has none at all.
    xml->m_iCurStory = 2;
    xml->m_iCurLevel = 1;
    EXPECT_TRUE(xml->SetLevelInfo());
    EXPECT_TRUE(xml->m_vLevelStars.empty());
    EXPECT_FALSE(xml->SaveLevelConfigInfo(3));
    EXPECT_EQ(xml->m_iStarGain, 0);
    xml->m_iCurStory = 3;
    EXPECT_FALSE(xml->SetLevelInfo());

    ASSERT_EQ(xml->m_vStories.size(), 3u);
    EXPECT_TRUE(xml->m_vStories[1].bLock) << "a story without its lock field stays locked";
    EXPECT_STREQ(xml->m_vStories[1].szOpenImage, "");
    EXPECT_TRUE(xml->m_vStories[2].bLock) << "a lock field without text stays locked";
    EXPECT_EQ(xml->m_vStories[2].iStars, 0) << "900 stars is no story's total";
    EXPECT_FALSE(xml->canOpenStory(2));
    std::string before = story();
    xml->m_iCurStory = 2;
    EXPECT_FALSE(xml->openTheStory()) << "story 2 has no lock field to clear";
    xml->m_iCurStory = 4;
    EXPECT_FALSE(xml->openTheStory());
    EXPECT_EQ(story(), before);
}

TEST_F(ProgressStore, APictureNameTooLongForItsBufferIsCut) {
    std::string name(300, 'p');
    writeFile(dir + "storyConfig.xml", replaceAfter(shipped("storyConfig.xml"), "<Story", 1, "story_title_1.png", name));
    engine::LogCapture log;
    ASSERT_TRUE(xml->SetStoryInfo());
    EXPECT_EQ(std::string(xml->m_vStories[0].szTitleImage), name.substr(0, 254));
    EXPECT_TRUE(log.contains("longer than 254"));
    EXPECT_STREQ(xml->m_vStories[0].szOpenImage, "story_open_1.png");

    // A field that holds more than its text is laid out on lines of its own by
    // every save; the cut keeps the same 254 characters of the name all the same.
    writeFile(dir + "storyConfig.xml", replaceAfter(shipped("storyConfig.xml"), "<Story", 1, "story_title_1.png",
                                                    name + "<!-- note -->"));
    xml->m_iCurStory = 2;
    for (int save = 0; save < 3; ++save) {
        SCOPED_TRACE(save);
        ASSERT_TRUE(xml->SetStoryInfo());
        EXPECT_EQ(std::string(xml->m_vStories[0].szTitleImage), name.substr(0, 254));
        ASSERT_TRUE(xml->openTheStory());
    }
}

// Names are bytes: one that is no valid UTF-8 (a lead byte before a quote or a
// tag) is kept as it is through saves, and the saved file still reads.
TEST_F(ProgressStore, APictureNameWithAStrayLeadByteSurvivesSaves) {
    const std::string name = "story_\xea\x06v2.png";
    std::string text = replaceAfter(shipped("storyConfig.xml"), "<Story", 1, "story_title_1.png", name);
    text = replaceAfter(text, "<Story", 1, "story_open_1.png</OpenImage>", "story_open_1.png\xf0</OpenImage>");
    text = replaceAfter(text, "<Story", 2, "<Story name=\"Desert\"", "<Story name=\"Desert\xc3\"");
    writeFile(dir + "storyConfig.xml", text);
    xml->m_iCurStory = 2;
    for (int save = 0; save < 3; ++save) {
        SCOPED_TRACE(save);
        ASSERT_TRUE(xml->openTheStory());
        ASSERT_TRUE(xml->SetStoryInfo());
        ASSERT_EQ(xml->m_vStories.size(), 6u);
        EXPECT_EQ(std::string(xml->m_vStories[0].szTitleImage), name);
        EXPECT_EQ(std::string(xml->m_vStories[0].szOpenImage), "story_open_1.png\xf0");
        EXPECT_FALSE(xml->m_vStories[1].bLock);
    }
}

TEST_F(ProgressStore, StateForTheDump) {
    EXPECT_EQ(xml->progressStateJson(),
              "{\"story\":1,\"level\":1,\"starGain\":0,\"levelStars\":null,\"stories\":null}");
    EXPECT_FALSE(xml->isFileExist("levelConfig.xml")) << "the dump only reads";
    ASSERT_TRUE(xml->SetLevelInfo());
    ASSERT_TRUE(xml->SaveLevelConfigInfo(3));
    EXPECT_EQ(xml->progressStateJson(),
              "{\"story\":1,\"level\":1,\"starGain\":3,\"levelStars\":[3,0],\"stories\":["
              "{\"locked\":false,\"stars\":3},{\"locked\":true,\"stars\":0},{\"locked\":true,\"stars\":0},"
              "{\"locked\":true,\"stars\":0},{\"locked\":true,\"stars\":0},{\"locked\":true,\"stars\":0}]}");
}

}  // namespace
