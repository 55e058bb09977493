// The progress documents' rules on small documents in memory: star gains, what a
// win opens, the story thresholds, and damaged entries that must count as 0 or absent.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <string>
#include <vector>
#include "ProgressRules.h"

namespace {

// The whitespace setting is static in TinyXML and must be set before Parse, because it takes
// effect while text is read. It stays set for later documents in the same process. A parse error
// fails the test but still returns the document, so the caller's checks run as well.
TiXmlDocument parse(const std::string& xml) {
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    EXPECT_FALSE(doc.Error()) << doc.ErrorDesc() << "\n" << xml;
    return doc;
}

// Texts of the level elements of the first story element with this id.
std::vector<std::string> levelTexts(TiXmlDocument& doc, int story) {
    std::vector<std::string> texts;
    TiXmlElement* levels = findStoryLevels(doc, story, nullptr);
    for (TiXmlElement* e = levels ? levels->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        texts.push_back(e->GetText() ? e->GetText() : "<none>");
    return texts;
}

}  // namespace

TEST(ProgressRules, StarNumbers) {
    struct TextCase {
        const char* text;
        int stars;
    } texts[] = {{"0", 0}, {"3", 3}, {" 2", 2}, {"2abc", 2}, {nullptr, 0}, {"", 0},
                 {"abc", 0}, {"4", 0}, {"-1", 0}, {"99999999999", 0}};
    // The number is read from the start of the text: a leading blank and trailing letters are
    // tolerated, so "2abc" is 2. A value outside 0 to 3 becomes 0 and is not clamped, so "4" gives
    // 0 and not 3, and a number too large for an int ends the same way.
    for (const auto& c : texts) EXPECT_EQ(levelStarsFromText(c.text), c.stars) << (c.text ? c.text : "null");

    // The gain is the new result minus the old best, never below 0: from 2 to 3 pays 1, from 2 to
    // 1 pays nothing. An old best of 7 is first taken as 0, so a result of 2 pays the full 2.
    struct GainCase {
        int oldStars, newStars, gain;
    } gains[] = {
        {0, 2, 2}, {2, 1, 0}, {2, 3, 1}, {3, 3, 0}, {1, 1, 0},
        {0, 0, 0}, {0, 4, 0}, {2, -1, 0},  // a result outside 1-3 gains nothing
        {7, 2, 2}, {-3, 1, 1},             // a damaged best counts as 0
    };
    for (const auto& c : gains)
        EXPECT_EQ(starGain(c.oldStars, c.newStars), c.gain) << c.oldStars << " -> " << c.newStars;
}

TEST(ProgressRules, WhatAWinOpensAndTheStoryThresholds) {
    // A win opens the next level only when the level played is the last open one, as with 24 of
    // 24. With 25 open, level 25 already follows 24, so nothing new opens. The two answers are
    // never both true, and both are false for a level number outside 1 to 25.
    struct LevelCase {
        int level, openLevels;
        bool opensNext, followingOpen;
    } levels[] = {
        {1, 1, true, false},   {1, 2, false, true},   {24, 24, true, false}, {24, 25, false, true},
        {25, 25, false, false},  // the last level of a story has no following level
        {3, 2, false, false},    // a level that is not open
        {0, 1, false, false},    {26, 26, false, false},
    };
    for (const auto& c : levels) {
        EXPECT_EQ(winOpensNextLevel(c.level, c.openLevels), c.opensNext) << c.level << "/" << c.openLevels;
        EXPECT_EQ(followingLevelIsOpen(c.level, c.openLevels), c.followingOpen) << c.level << "/" << c.openLevels;
    }

    struct StoryCase {
        int story, threshold;
    } stories[] = {{1, 0}, {2, 30}, {3, 30}, {4, 40}, {5, 45}, {6, 50}, {0, -1}, {7, -1}};
    for (const auto& c : stories) EXPECT_EQ(storyUnlockThreshold(c.story), c.threshold) << c.story;
    EXPECT_FALSE(storyCanBeOpened(3, 29));
    EXPECT_TRUE(storyCanBeOpened(3, 30));
    EXPECT_FALSE(storyCanBeOpened(6, 49));
    EXPECT_TRUE(storyCanBeOpened(6, 50));
    EXPECT_TRUE(storyCanBeOpened(1, 0));
    // The -1 threshold of an unknown story must be handled apart from the comparison, because 75
    // stars would pass a plain "at least -1" test.
    EXPECT_FALSE(storyCanBeOpened(7, 75));
}

TEST(ProgressRules, WinsRecordTwoThenOneThenThree) {
    // All three steps work on this one document, so their order matters: each result is measured
    // against the best that the step before left behind.
    TiXmlDocument doc = parse(
        "<Levels><Story id=\"1\"><item>0</item></Story><Story id=\"2\"><item>3</item></Story></Levels>");
    struct Step {
        int stars, gain, storyStars;
        bool changed;
        std::vector<std::string> texts;
    } steps[] = {
        {2, 2, 2, true, {"2", "0"}},   // first win: best 2, level 2 opens
        {1, 0, 2, false, {"2", "0"}},  // worse: nothing changes
        {3, 1, 3, true, {"3", "0"}},   // better: only the difference, nothing appended
    };
    for (const auto& s : steps) {
        // The first win adds a second item holding 0, which is how level 2 becomes open. The later
        // win with 3 stars finds that item present and only rewrites the first one, gaining 3 - 2
        // = 1.
        LevelResult r = recordLevelResult(doc, 1, 1, s.stars, nullptr);
        EXPECT_TRUE(r.bFound);
        EXPECT_EQ(r.iGain, s.gain) << s.stars;
        EXPECT_EQ(r.bChanged, s.changed) << s.stars;
        EXPECT_EQ(r.iStoryStars, s.storyStars) << s.stars;
        EXPECT_EQ(levelTexts(doc, 1), s.texts) << s.stars;
    }
    EXPECT_EQ(levelTexts(doc, 2), std::vector<std::string>{"3"}) << "another story is left alone";
}

TEST(ProgressRules, LevelTwentyFiveOpensNothing) {
    // Levels 1 to 24 hold one star each and level 25 is open but not won, so a three-star win
    // brings the story to 27. The list must still have 25 items afterwards, since an added one
    // would stand for a level 26.
    std::string items;
    for (int i = 1; i <= 24; ++i) items += "<item>1</item>";
    TiXmlDocument doc = parse("<L><S id=\"4\">" + items + "<item>0</item></S></L>");
    LevelResult r = recordLevelResult(doc, 4, 25, 3, nullptr);
    EXPECT_TRUE(r.bFound);
    EXPECT_EQ(r.iGain, 3);
    EXPECT_FALSE(r.bOpenedNext);
    EXPECT_EQ(r.iStoryStars, 24 + 3);
    EXPECT_EQ(levelTexts(doc, 4).size(), 25u);
    EXPECT_EQ(levelTexts(doc, 4).back(), "3");
}

// Damaged level lists: every one reads without a crash, and a win on it pays
// only for stars that were really not there before.
TEST(ProgressRules, DamagedLevelListsCountAsZeroOrAbsent) {
    // When found is false, the gain and the story's stars are 0 and the list must be unchanged. A
    // null logged means that the case expects no particular message, not that the log must be
    // empty.
    struct Case {
        const char* what;
        std::string xml;
        int level, stars;
        bool found;
        int gain, storyStars;
        std::vector<std::string> textsAfter;
        const char* logged;
    } cases[] = {
        {"a story without an id never matches", "<L><S><item>3</item></S><S id=\"1\"><item>0</item></S></L>", 1, 2,
         true, 2, 2, {"2", "0"}, "without an id"},
        {"a duplicate id: only the first entry counts and changes",
         "<L><S id=\"1\"><item>1</item></S><S id=\"1\"><item>0</item></S></L>", 1, 3, true, 2, 3, {"3", "0"},
         "listed again"},
        {"a level without text is open and not won", "<L><S id=\"1\"><item/></S></L>", 1, 1, true, 1, 1,
         {"1", "0"}, nullptr},
        {"stars above 3 count as 0", "<L><S id=\"1\"><item>7</item><item>0</item></S></L>", 1, 2, true, 2, 2,
         {"2", "0"}, "holds 7 stars"},
        {"negative stars count as 0", "<L><S id=\"1\"><item>-2</item></S></L>", 1, 1, true, 1, 1, {"1", "0"},
         "holds -2 stars"},
        {"a won level whose successor was lost opens it again",
         "<L><S id=\"1\"><item>3</item></S></L>", 1, 1, true, 0, 3, {"3", "0"}, nullptr},
        {"a level that is not open records nothing", "<L><S id=\"1\"><item>0</item></S></L>", 2, 3, false, 0, 0,
         {"0"}, nullptr},
        {"no entry for the story", "<L><S id=\"2\"><item>0</item></S></L>", 1, 3, false, 0, 0, {}, nullptr},
        {"a result out of range records nothing", "<L><S id=\"1\"><item>0</item></S></L>", 1, 4, false, 0, 0,
         {"0"}, nullptr},
    };
    // Two cases worth tracing: a stored 7 counts as 0, so a win with 2 pays 2 and replaces the 7.
    // A lone level with 3 stars, won again with 1, pays nothing, yet the list grows to 3 and 0
    // because the lost successor is put back.
    for (const auto& c : cases) {
        TiXmlDocument doc = parse(c.xml);
        std::vector<std::string> log;
        auto keep = [&](const std::string& l) { log.push_back(l); };
        // Both calls share one log, so an expected message may come from either of them. The
        // lookup can hand on null when the story has no entry, and readLevelStars has to accept
        // that.
        readLevelStars(findStoryLevels(doc, 1, nullptr), keep);
        LevelResult r = recordLevelResult(doc, 1, c.level, c.stars, keep);
        EXPECT_EQ(r.bFound, c.found) << c.what;
        EXPECT_EQ(r.iGain, c.gain) << c.what;
        EXPECT_EQ(r.iStoryStars, c.storyStars) << c.what;
        EXPECT_EQ(levelTexts(doc, 1), c.textsAfter) << c.what;
        if (c.logged) {
            bool seen = false;
            for (const auto& l : log) seen = seen || l.find(c.logged) != std::string::npos;
            EXPECT_TRUE(seen) << c.what << ": no log line with \"" << c.logged << "\"";
        }
    }
}

TEST(ProgressRules, StoryListIsReadByPosition) {
    // Element names are never looked at; a seventh child is ignored.
    TiXmlDocument doc = parse(
        "<x><a><p>t1</p><q>o1</q><r>l1</r><s>0</s><t>12</t><u>75</u><extra>9</extra></a>"
        "<b><p>t2</p><q>o2</q><r>l2</r><s>1</s><t>0</t><u>75</u></b></x>");
    // The order of the children carries the meaning: title, open and lock images, lock flag,
    // stars, maximum. Inserting a child ahead of any of these would shift every field after it.
    std::vector<StoryEntry> stories = readStoryList(doc, nullptr);
    ASSERT_EQ(stories.size(), 2u);
    EXPECT_EQ(stories[0].strTitleImage, "t1");
    EXPECT_EQ(stories[0].strOpenImage, "o1");
    EXPECT_EQ(stories[0].strLockImage, "l1");
    EXPECT_FALSE(stories[0].bLock);
    EXPECT_EQ(stories[0].iStars, 12);
    EXPECT_EQ(stories[0].iMaxStars, 75);
    EXPECT_TRUE(stories[1].bLock);

    // These lookups number stories from 1, while the vector starts at 0, so story 1 here is
    // stories[0].
    EXPECT_EQ(storyFieldNumber(doc, 1, STORY_FIELD_STARS), 12);
    EXPECT_EQ(storyField(doc, 2, STORY_FIELD_LOCKED)->GetText(), std::string("1"));
    EXPECT_EQ(storyField(doc, 3, STORY_FIELD_LOCKED), nullptr);
    // The first story does have a seventh child, so null here comes from the limit on field
    // numbers and not from a short element.
    EXPECT_EQ(storyField(doc, 1, 7), nullptr) << "only six fields are fields";
    // A missing field gives -1, which keeps it apart from a story that really has 0 stars.
    EXPECT_EQ(storyFieldNumber(doc, 3, STORY_FIELD_STARS), -1);
}

TEST(ProgressRules, DamagedStoriesKeepSafeDefaults) {
    // The defaults are locked and 0 stars, so a damaged entry can never open a story or add stars.
    // The most that 25 levels give is 75, and 76 falls to 0 instead of being cut to 75. Bad stars
    // leave the lock flag alone: a readable 0 there still means open.
    struct Case {
        const char* what;
        std::string story;
        bool locked;
        int stars;
        std::string title;
    } cases[] = {
        {"three fields only", "<a><p>t</p><q>o</q><r>l</r></a>", true, 0, "t"},
        {"lock and stars without text", "<a><p>t</p><q/><r/><s/><t/><u/></a>", true, 0, "t"},
        {"no fields at all", "<a/>", true, 0, ""},
        {"stars beyond what 25 levels give", "<a><p/><q/><r/><s>0</s><t>76</t><u/></a>", false, 0, ""},
        {"negative stars", "<a><p/><q/><r/><s>0</s><t>-5</t><u/></a>", false, 0, ""},
    };
    for (const auto& c : cases) {
        TiXmlDocument doc = parse("<x>" + c.story + "</x>");
        std::vector<std::string> log;
        std::vector<StoryEntry> stories = readStoryList(doc, [&](const std::string& l) { log.push_back(l); });
        // Even an element without children must produce an entry. Stories are numbered by
        // position, so dropping one would shift the number of each story after it.
        ASSERT_EQ(stories.size(), 1u) << c.what;
        EXPECT_EQ(stories[0].bLock, c.locked) << c.what;
        EXPECT_EQ(stories[0].iStars, c.stars) << c.what;
        EXPECT_EQ(stories[0].strTitleImage, c.title) << c.what;
    }
    // A document that was never parsed has no root element. The result is then an empty list and
    // exactly one log line.
    TiXmlDocument empty;
    std::vector<std::string> log;
    EXPECT_TRUE(readStoryList(empty, [&](const std::string& l) { log.push_back(l); }).empty());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "RootElement is null");
}

TEST(ProgressRules, NumberBecomesTheElementsOneChild) {
    // The three elements cover existing text, no child at all, and a comment ahead of the text. In
    // the last one the comment has to go as well, otherwise it would show up in the printed
    // result.
    TiXmlDocument doc = parse("<r><a>1</a><b/><c><!--note-->2</c></r>");
    TiXmlElement* root = doc.RootElement();
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) setElementNumber(e, 3);
    // A null element must be accepted and change nothing, so the result of a failed lookup can be
    // passed straight in.
    setElementNumber(nullptr, 3);
    // The exact text also pins the printed layout: four spaces of indent, a newline after each
    // element, and a number on the same line as its tags.
    EXPECT_EQ(printDocument(doc), "<r>\n    <a>3</a>\n    <b>3</b>\n    <c>3</c>\n</r>\n");
}
