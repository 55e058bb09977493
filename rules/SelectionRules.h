// The pure rules of the story and level selection screens: which page a swipe
// leaves the pager on, where the page marker and the level buttons stand, which
// badge a locked story wears, and the stars a level button may show.
#pragma once
#include <vector>

namespace selection {

// A plain point in design space (origin bottom left), so the rules need no engine.
struct SelPoint {
    float x = 0.f;
    float y = 0.f;
};

enum {
    PAGE_WIDTH = 540,
    // A swipe must travel more than this many whole points to turn a page.
    SWIPE_TURN_DISTANCE = 60,
    // Points per second of the glide to a page.
    PAGE_GLIDE_SPEED = 1600,
    LEVEL_COLUMNS = 5,
    LEVEL_BUTTONS = 25,
    // Shown on a badge of a story that no star total opens.
    STARS_NEVER = 9999,
};

// ---- story pager ---------------------------------------------------------------
// Pages are 0, -1, -2 ...: page -k shows story k + 1 and the content offset is
// 540 x page. With no story at all the only page is 0.
int clampPage(int page, int storyCount);
// The page that opens on story `story` (1-based), held inside the pager.
int pageForStory(int story, int storyCount);
// The story (1-based) page `page` shows.
int storyOfPage(int page);
// The page after a swipe of `dx` whole points (right positive): more than 60 to
// the right goes back one story, more than 60 to the left on one; never past either end.
int pageAfterSwipe(int page, int dx, int storyCount);
// Seconds of the glide from content offset x `fromX` to page `page`: the distance
// in whole points over 1600.
float pageGlideDuration(float fromX, int page);
// The page marker over the dot of page `page`.
SelPoint pageMarkPosition(int page);

// ---- locked stories ------------------------------------------------------------
// Stars the story before `story` must hold to open it: 30, 30, 40, 45, 50 for
// stories 2-6, 9999 (never) for any other number.
int starsNeededForStory(int story);
enum StoryBadge { STORY_BADGE_NONE, STORY_BADGE_READY, STORY_BADGE_GRAY };
// The badge on the button of story `story` (1-based): none when it is open or is
// the first story; "ready" when the previous story holds enough stars, grey otherwise.
StoryBadge storyBadge(int story, bool locked, int previousStoryStars);
// A tap on a locked story opens it: it has a predecessor with enough stars.
bool tapOpensLockedStory(int story, int previousStoryStars);

// ---- level grid ----------------------------------------------------------------
// Stars a level button shows: the stored best held to 0-3, so a damaged progress
// file never picks a picture that does not exist or draws a fourth star.
int clampLevelStars(int stars);
// Centre of the button of level index `index` (0-24, level 1 top left): columns
// 74 apart from x 122, rows 95 apart from y 650 downwards.
SelPoint levelButtonPosition(int index);
// One digit of a level number on its button, in the button's own space.
struct LevelDigit {
    int iDigit = 0;
    SelPoint pos;
};
// Levels 1-9: one digit at (35, 60); 10 and above: tens at (19, 60), units at (47, 60).
std::vector<LevelDigit> levelNumberDigits(int level);
// Lower left corner of small star j (0-2) on a level button.
SelPoint levelStarPosition(int j);
// Open levels the grid shows: the length of the level list, at most 25.
int openLevelCount(int listed);

// ---- sky -----------------------------------------------------------------------
// One meteor's flight from the random offset a (-200..199) and the two control
// offsets r1, r2 (-300..299): start (540 + a, 960 - a), end on the 45 degree
// line down to x = -100, control points off the midpoint by (r, -r).
struct MeteorPath {
    SelPoint start, end, control1, control2;
    float fDuration = 0.f;  // length / 200 seconds
};
MeteorPath meteorPath(int a, int r1, int r2);

}  // namespace selection
