// The rules of the two progress files, on TinyXML documents in memory: the story
// list read by position, a story's open levels found by their "id", what a won
// level records and opens, and the star totals that open the later stories.
// Reading and writing the files themselves is the progress store's business.
#pragma once
#include <functional>
#include <string>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

enum {
    LEVELS_PER_STORY = 25,
    MAX_LEVEL_STARS = 3,
    STORY_FIELD_COUNT = 6,
    // Field positions (1-based) of a story element in "storyConfig.xml".
    STORY_FIELD_TITLE_IMAGE = 1,
    STORY_FIELD_OPEN_IMAGE = 2,
    STORY_FIELD_LOCK_IMAGE = 3,
    STORY_FIELD_LOCKED = 4,
    STORY_FIELD_STARS = 5,
    STORY_FIELD_MAX_STARS = 6,
};

typedef std::function<void(const std::string&)> ProgressLogFn;

// One story of "storyConfig.xml". A field that is missing or has no text keeps
// the value below: no pictures, no stars, and locked (a damaged entry never opens
// a story for free).
struct StoryEntry {
    std::string strTitleImage;
    std::string strOpenImage;
    std::string strLockImage;
    int iStars = 0;
    int iMaxStars = 0;
    bool bLock = true;
};

// ---- numbers -------------------------------------------------------------------
// A level's stored best: the decimal text as the C library reads it; no text, or a
// value outside 0-3, counts as 0 (open, not won) so a damaged entry pays nothing extra.
int levelStarsFromText(const char* text);
// Stars a win of `newStars` (1-3) adds over the stored best `oldStars`; 0 for a
// result outside 1-3 or no improvement.
int starGain(int oldStars, int newStars);
// A win of `level` opens the next one when it is the last open level of its story
// and not level 25.
bool winOpensNextLevel(int level, int openLevels);
// The level after `level` exists and is open.
bool followingLevelIsOpen(int level, int openLevels);
// Stars story `story` - 1 must hold before `story` can be opened: 30, 30, 40, 45, 50
// for stories 2-6; 0 for story 1 (it has no predecessor); -1 for no such story.
int storyUnlockThreshold(int story);
// A locked story may be opened now that its predecessor holds `previousStoryStars`.
bool storyCanBeOpened(int story, int previousStoryStars);

// ---- "storyConfig.xml" -----------------------------------------------------------
// The root's child elements in order, each read by the position of its six fields;
// element names are never looked at. A story with fewer fields is logged and keeps
// the defaults for the missing ones.
std::vector<StoryEntry> readStoryList(const TiXmlDocument& doc, const ProgressLogFn& log);
// Field `field` (1-6) of story `story` (1-based, by position); null when either is missing.
TiXmlElement* storyField(TiXmlDocument& doc, int story, int field);
// The number in a story field; -1 when the field is missing.
int storyFieldNumber(TiXmlDocument& doc, int story, int field);

// ---- "levelConfig.xml" -----------------------------------------------------------
// The first story element whose "id" is `story`. Elements without an id never
// match; a later element with the same id is logged and ignored, so a story is
// only ever counted once.
TiXmlElement* findStoryLevels(TiXmlDocument& doc, int story, const ProgressLogFn& log);
// Best stars of each open level, level 1 first (at most 25 levels count).
std::vector<int> readLevelStars(const TiXmlElement* storyLevels, const ProgressLogFn& log);
int sumStars(const std::vector<int>& levelStars);

// What recording one won level did to the document.
struct LevelResult {
    bool bFound = false;      // the story has an element for the level
    int iOldStars = 0;        // its best before this win
    int iGain = 0;            // stars above that best
    bool bOpenedNext = false; // an element for the next level was appended
    bool bChanged = false;    // the document must be written
    int iStoryStars = 0;      // the story's star total afterwards
};
// Records a win of `stars` (1-3) for `level` of `story`: the best only rises, and the
// first win of the last open level appends an "item" with "0" that opens the next.
LevelResult recordLevelResult(TiXmlDocument& doc, int story, int level, int stars, const ProgressLogFn& log);

// ---- texts and documents ---------------------------------------------------------
// Makes the decimal `value` the element's one child, in place of its text (or of
// whatever else it held).
void setElementNumber(TiXmlElement* element, int value);
// The document as TinyXML's standard formatting writes it (4-space indent, "\n").
std::string printDocument(const TiXmlDocument& doc);
