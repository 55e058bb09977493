// The selection screens' rules: the pager's swipe threshold and ends, the page a
// story opens on, badges of locked stories, the level grid and its star clamp.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "SelectionRules.h"

using namespace selection;

TEST(SelectionRules, SwipeTurnsAPageOnlyPast60PointsAndNeverPastAnEnd) {
    struct Case {
        int page, dx, stories, expected;
    } cases[] = {
        {0, -61, 6, -1},   // left swipe: next story
        {0, -60, 6, 0},    // exactly 60 only springs back
        {-2, 61, 6, -1},   // right swipe: previous story
        {-2, 60, 6, -2},
        {0, 200, 6, 0},    // first page: nothing before it
        {-5, -200, 6, -5}, // last page: nothing after it
        {0, -61, 1, 0},    // a single story never pages
        {0, -61, 0, 0},    // no story file: the only page stays
        {-5, 61, 2, 0},    // a page past the end (stories went missing) is held first
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageAfterSwipe(c.page, c.dx, c.stories), c.expected)
            << "page " << c.page << " dx " << c.dx << " stories " << c.stories;
}

TEST(SelectionRules, ThePagerOpensOnTheCurrentStoryHeldInsideTheList) {
    EXPECT_EQ(pageForStory(1, 6), 0);
    EXPECT_EQ(pageForStory(4, 6), -3);
    EXPECT_EQ(pageForStory(6, 6), -5);
    EXPECT_EQ(pageForStory(6, 0), 0);   // no stories read
    EXPECT_EQ(pageForStory(9, 6), -5);
    EXPECT_EQ(pageForStory(0, 6), 0);
    EXPECT_EQ(storyOfPage(-3), 4);
    // Story 4: the marker over the fourth dot, the glide from offset 0 to -1620.
    EXPECT_FLOAT_EQ(pageMarkPosition(-3).x, 281.5f);
    EXPECT_FLOAT_EQ(pageMarkPosition(-3).y, 300.f);
    EXPECT_FLOAT_EQ(pageGlideDuration(0.f, -3), 1.0125f);
    EXPECT_FLOAT_EQ(pageGlideDuration(-1620.f, -3), 0.f);
    EXPECT_FLOAT_EQ(pageGlideDuration(-100.7f, 0), 100.f / 1600.f);  // whole points only
}

TEST(SelectionRules, LockedStoryBadgeAndTapFollowThePreviousStorysStars) {
    struct Case {
        int story;
        bool locked;
        int prevStars;
        StoryBadge badge;
    } cases[] = {
        {5, true, 44, STORY_BADGE_GRAY},  {5, true, 45, STORY_BADGE_READY},
        {2, true, 29, STORY_BADGE_GRAY},  {2, true, 30, STORY_BADGE_READY},
        {3, true, 30, STORY_BADGE_READY}, {4, true, 39, STORY_BADGE_GRAY},
        {6, true, 50, STORY_BADGE_READY}, {5, false, 0, STORY_BADGE_NONE},
        {1, true, 99, STORY_BADGE_NONE},  // the first story has no predecessor
        {7, true, 9998, STORY_BADGE_GRAY},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storyBadge(c.story, c.locked, c.prevStars), c.badge) << "story " << c.story << " stars " << c.prevStars;
        if (c.locked) {
            EXPECT_EQ(tapOpensLockedStory(c.story, c.prevStars), c.badge == STORY_BADGE_READY) << "story " << c.story;
        }
    }
    EXPECT_EQ(starsNeededForStory(5), 45);
    EXPECT_EQ(starsNeededForStory(1), STARS_NEVER);
    EXPECT_EQ(starsNeededForStory(7), STARS_NEVER);
}

TEST(SelectionRules, LevelGridPositionsDigitsAndStars) {
    EXPECT_FLOAT_EQ(levelButtonPosition(0).x, 122.f);
    EXPECT_FLOAT_EQ(levelButtonPosition(0).y, 650.f);
    EXPECT_FLOAT_EQ(levelButtonPosition(4).x, 418.f);
    EXPECT_FLOAT_EQ(levelButtonPosition(11).x, 196.f);  // level 12: row 3, column 2
    EXPECT_FLOAT_EQ(levelButtonPosition(11).y, 460.f);
    EXPECT_FLOAT_EQ(levelButtonPosition(24).y, 270.f);

    std::vector<LevelDigit> one = levelNumberDigits(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].iDigit, 1);
    EXPECT_FLOAT_EQ(one[0].pos.x, 35.f);
    std::vector<LevelDigit> twelve = levelNumberDigits(12);
    ASSERT_EQ(twelve.size(), 2u);
    EXPECT_EQ(twelve[0].iDigit, 1);
    EXPECT_FLOAT_EQ(twelve[0].pos.x, 19.f);
    EXPECT_EQ(twelve[1].iDigit, 2);
    EXPECT_FLOAT_EQ(twelve[1].pos.x, 47.f);
    EXPECT_FLOAT_EQ(twelve[1].pos.y, 60.f);
    EXPECT_EQ(levelNumberDigits(20)[1].iDigit, 0);

    EXPECT_FLOAT_EQ(levelStarPosition(0).x, 4.f);
    EXPECT_FLOAT_EQ(levelStarPosition(2).x, 36.f);
    EXPECT_FLOAT_EQ(levelStarPosition(2).y, 2.f);
}

TEST(SelectionRules, StarsAndOpenLevelsAreHeldToWhatTheGridCanShow) {
    struct Case {
        int in, out;
    } stars[] = {{-5, 0}, {0, 0}, {2, 2}, {3, 3}, {4, 3}, {1000, 3}};
    for (const Case& c : stars) EXPECT_EQ(clampLevelStars(c.in), c.out) << c.in;
    EXPECT_EQ(openLevelCount(0), 0);
    EXPECT_EQ(openLevelCount(7), 7);
    EXPECT_EQ(openLevelCount(40), 25);
}

TEST(SelectionRules, MeteorsEnterTopRightAndLeaveLeftOnA45DegreeLine) {
    for (int a : {-200, 0, 199}) {
        MeteorPath p = meteorPath(a, -300, 299);
        EXPECT_LE(p.start.x, 739.f);
        EXPECT_GE(p.start.y, 761.f);
        EXPECT_FLOAT_EQ(p.end.x, -100.f);
        EXPECT_FLOAT_EQ(p.start.x - p.end.x, p.start.y - p.end.y);  // 45 degrees
        float mx = (p.start.x + p.end.x) / 2, my = (p.start.y + p.end.y) / 2;
        EXPECT_FLOAT_EQ(p.control1.x, mx - 300.f);
        EXPECT_FLOAT_EQ(p.control1.y, my + 300.f);
        EXPECT_FLOAT_EQ(p.control2.x, mx + 299.f);
        EXPECT_NEAR(p.fDuration, (p.start.x + 100.f) * std::sqrt(2.f) / 200.f, 1e-3);
    }
}
