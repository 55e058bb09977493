// The pure rules of the story and level selection screens.
#include "SelectionRules.h"
#include <cmath>
#include <cstdlib>

namespace selection {

// Pages run from 0 down to 1 - storyCount, so six stories use 0 to -5. Without stories only page 0
// is left.
int clampPage(int page, int storyCount) {
    int lowest = storyCount > 0 ? 1 - storyCount : 0;
    if (page > 0) return 0;
    if (page < lowest) return lowest;
    return page;
}

// Story 3 is page -2; story 9 of 6 is held at the last page, -5.
int pageForStory(int story, int storyCount) { return clampPage(1 - story, storyCount); }

// Reverses pageForStory without clamping, so the page should already be in range.
int storyOfPage(int page) { return 1 - page; }

int pageAfterSwipe(int page, int dx, int storyCount) {
    page = clampPage(page, storyCount);
    // A swipe to the right goes back one story, towards page 0. A move of exactly
    // SWIPE_TURN_DISTANCE does not turn the page.
    if (dx > SWIPE_TURN_DISTANCE && page < 0) return page + 1;
    // With six stories, page -4 may still go to -5, but -5 stays.
    if (dx < -SWIPE_TURN_DISTANCE && page - 1 >= 1 - storyCount) return page - 1;
    return page;
}

float pageGlideDuration(float fromX, int page) {
    // The distance is cut to whole units, and a strip already in place gives a duration of 0.
    int distance = static_cast<int>(std::fabs(fromX - static_cast<float>(PAGE_WIDTH * page)));
    return static_cast<float>(distance) / PAGE_GLIDE_SPEED;
}

// Pages are zero or negative, hence abs: page -2 puts the mark at x 258.5.
SelPoint pageMarkPosition(int page) { return SelPoint{212.5f + 23.f * static_cast<float>(std::abs(page)), 300.f}; }

int starsNeededForStory(int story) {
    static const int kNeeded[] = {30, 30, 40, 45, 50};  // stories 2-6
    if (story < 2 || story > 6) return STARS_NEVER;
    return kNeeded[story - 2];
}

StoryBadge storyBadge(int story, bool locked, int previousStoryStars) {
    // Story 1 and open stories leave here, before any threshold is looked up.
    if (!locked || story <= 1) return STORY_BADGE_NONE;
    return previousStoryStars >= starsNeededForStory(story) ? STORY_BADGE_READY : STORY_BADGE_GRAY;
}

bool tapOpensLockedStory(int story, int previousStoryStars) {
    // Uses the badge rule with locked fixed to true, so badge and tap agree; the caller must know
    // that the story is locked.
    return storyBadge(story, true, previousStoryStars) == STORY_BADGE_READY;
}

int clampLevelStars(int stars) {
    if (stars < 0) return 0;
    if (stars > 3) return 3;
    return stars;
}

SelPoint levelButtonPosition(int index) {
    // The index counts from 0: the remainder picks the column and the whole division the row, each
    // row 95 lower.
    return SelPoint{122.f + 74.f * static_cast<float>(index % LEVEL_COLUMNS),
                    650.f - 95.f * static_cast<float>(index / LEVEL_COLUMNS)};
}

std::vector<LevelDigit> levelNumberDigits(int level) {
    if (level < 1) return {};
    if (level < 10) return {LevelDigit{level, SelPoint{35.f, 60.f}}};
    // Tens come first: 25 gives 2 at x 19 and 5 at x 47.
    return {LevelDigit{(level / 10) % 10, SelPoint{19.f, 60.f}}, LevelDigit{level % 10, SelPoint{47.f, 60.f}}};
}

SelPoint levelStarPosition(int j) { return SelPoint{4.f + 16.f * static_cast<float>(j), 2.f}; }

int openLevelCount(int listed) {
    if (listed < 0) return 0;
    return listed > LEVEL_BUTTONS ? LEVEL_BUTTONS : listed;
}

MeteorPath meteorPath(int a, int r1, int r2) {
    MeteorPath path;
    path.start = SelPoint{540.f + static_cast<float>(a), 960.f - static_cast<float>(a)};
    // Makes the x and y changes equal, a 45 degree fall: a = 0 runs from (540, 960) to (-100,
    // 320).
    path.end = SelPoint{-100.f, path.start.y - path.start.x - 100.f};
    SelPoint mid{(path.start.x + path.end.x) / 2.f, (path.start.y + path.end.y) / 2.f};
    // Equal and opposite shifts move the point at right angles to that line, so r1 and r2 set how
    // far the curve bends.
    path.control1 = SelPoint{mid.x + static_cast<float>(r1), mid.y - static_cast<float>(r1)};
    path.control2 = SelPoint{mid.x + static_cast<float>(r2), mid.y - static_cast<float>(r2)};
    float dx = path.end.x - path.start.x, dy = path.end.y - path.start.y;
    // Based on the straight distance, not the curve: for a = 0 about 905 / 200 = 4.5 s.
    path.fDuration = std::sqrt(dx * dx + dy * dy) / 200.f;
    return path;
}

}  // namespace selection
