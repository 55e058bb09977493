// Star gains, level and story opening, and reading and changing the two progress
// documents by position and by story id, without touching any file.
#include "ProgressRules.h"
#include <cstdio>
#include <cstdlib>
#include <tinyxml.h>

namespace {
// An empty callback makes this do nothing, which lets recordLevelResult pass nullptr and recount
// stars quietly. snprintf cuts the line to 159 characters, and a format with fewer than two %d
// ignores the spare arguments.
void say(const ProgressLogFn& log, const char* fmt, int a = 0, int b = 0) {
    if (!log) return;
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    log(buf);
}

// The story thresholds in story order, story 2 first.
const int kUnlockThresholds[] = {30, 30, 40, 45, 50};
// Story 1 has no table entry, so it is added by hand: 1 + 5 = 6. A longer table widens the range
// that storyUnlockThreshold accepts.
const int kStoryCount = 1 + static_cast<int>(sizeof kUnlockThresholds / sizeof kUnlockThresholds[0]);

// Only elements are counted, so comments between them do not shift a position. A null parent, a
// position below 1 or one past the last child gives nullptr, so calls can be nested without checks
// in between.
const TiXmlElement* nthChildElement(const TiXmlElement* parent, int position) {
    if (!parent || position < 1) return nullptr;
    const TiXmlElement* e = parent->FirstChildElement();
    for (int i = 1; e && i < position; ++i) e = e->NextSiblingElement();
    return e;
}

int countChildElements(const TiXmlElement* parent) {
    int n = 0;
    for (const TiXmlElement* e = parent ? parent->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        ++n;
    return n;
}

// GetText gives null for an empty element and for one whose first child is not text, so both take
// the fallback just as a missing element does.
std::string textOr(const TiXmlElement* e, const std::string& fallback) {
    const char* text = e ? e->GetText() : nullptr;
    return text ? std::string(text) : fallback;
}

// The fallback stands in for missing text only; text that is there goes through atoi, so "12abc"
// reads as 12.
int numberOr(const TiXmlElement* e, int fallback) {
    const char* text = e ? e->GetText() : nullptr;
    return text ? std::atoi(text) : fallback;
}

StoryEntry readStory(const TiXmlElement* story, int number, const ProgressLogFn& log) {
    // A short story is logged but still read: nthChildElement returns null for each missing field,
    // and the readers below turn that into its default.
    int fields = countChildElements(story);
    if (fields < STORY_FIELD_COUNT)
        say(log, "storyConfig: story %d has %d of its 6 fields", number, fields);
    StoryEntry entry;
    entry.strTitleImage = textOr(nthChildElement(story, STORY_FIELD_TITLE_IMAGE), "");
    entry.strOpenImage = textOr(nthChildElement(story, STORY_FIELD_OPEN_IMAGE), "");
    entry.strLockImage = textOr(nthChildElement(story, STORY_FIELD_LOCK_IMAGE), "");
    entry.bLock = numberOr(nthChildElement(story, STORY_FIELD_LOCKED), 1) != 0;
    // A story never holds fewer than no stars or more than its 25 levels can give.
    int stars = numberOr(nthChildElement(story, STORY_FIELD_STARS), 0);
    // The limit is 25 * 3 = 75. A value beyond it drops to 0 instead of being cut to 75, so 76
    // counts as no stars.
    if (stars < 0 || stars > LEVELS_PER_STORY * MAX_LEVEL_STARS) {
        say(log, "storyConfig: story %d holds %d stars: counted as 0", number, stars);
        stars = 0;
    }
    entry.iStars = stars;
    int maxStars = numberOr(nthChildElement(story, STORY_FIELD_MAX_STARS), 0);
    // Negative values become 0 without a log line, and there is no upper limit here.
    entry.iMaxStars = maxStars < 0 ? 0 : maxStars;
    return entry;
}
}  // namespace

// ---- numbers -------------------------------------------------------------------

int levelStarsFromText(const char* text) {
    if (!text) return 0;
    int stars = std::atoi(text);
    // Out of range means 0, not the nearest limit: "4" and "-1" both give 0, so a later win of
    // that level earns its full stars.
    return stars >= 0 && stars <= MAX_LEVEL_STARS ? stars : 0;
}

int starGain(int oldStars, int newStars) {
    if (newStars < 1 || newStars > MAX_LEVEL_STARS) return 0;
    // A bad stored best counts as not won: old 7 and new 2 give a gain of 2.
    if (oldStars < 0 || oldStars > MAX_LEVEL_STARS) oldStars = 0;
    // Only the difference is paid, so going from 1 to 3 stars gives 2, and 3 to 2 gives 0.
    return newStars > oldStars ? newStars - oldStars : 0;
}

bool winOpensNextLevel(int level, int openLevels) {
    // With 7 levels open, a win of level 7 passes, while a replay of level 3 does not.
    return level >= 1 && level < LEVELS_PER_STORY && level == openLevels;
}

bool followingLevelIsOpen(int level, int openLevels) {
    return level >= 1 && level < LEVELS_PER_STORY && openLevels > level;
}

int storyUnlockThreshold(int story) {
    if (story == 1) return 0;
    if (story < 2 || story > kStoryCount) return -1;
    // The table starts at story 2, hence the shift: story 4 reads index 2, which is 40. The range
    // check above keeps the index inside the table.
    return kUnlockThresholds[story - 2];
}

bool storyCanBeOpened(int story, int previousStoryStars) {
    int threshold = storyUnlockThreshold(story);
    // The first test is needed because -1 for an unknown story would otherwise be met by any star
    // total.
    return threshold >= 0 && previousStoryStars >= threshold;
}

// ---- "storyConfig.xml" -----------------------------------------------------------

std::vector<StoryEntry> readStoryList(const TiXmlDocument& doc, const ProgressLogFn& log) {
    std::vector<StoryEntry> stories;
    const TiXmlElement* root = doc.RootElement();
    if (!root) {
        say(log, "RootElement is null");
        return stories;
    }
    int number = 0;
    for (const TiXmlElement* s = root->FirstChildElement(); s; s = s->NextSiblingElement())
        stories.push_back(readStory(s, ++number, log));
    return stories;
}

TiXmlElement* storyField(TiXmlDocument& doc, int story, int field) {
    if (field < 1 || field > STORY_FIELD_COUNT) return nullptr;
    // A missing root or story gives null here, and the next lookup passes that null on.
    const TiXmlElement* s = nthChildElement(doc.RootElement(), story);
    return const_cast<TiXmlElement*>(nthChildElement(s, field));
}

int storyFieldNumber(TiXmlDocument& doc, int story, int field) {
    TiXmlElement* e = storyField(doc, story, field);
    // -1 tells a missing field from one that is present without text, which reads as 0.
    return e ? numberOr(e, 0) : -1;
}

// ---- "levelConfig.xml" -----------------------------------------------------------

TiXmlElement* findStoryLevels(TiXmlDocument& doc, int story, const ProgressLogFn& log) {
    TiXmlElement* root = doc.RootElement();
    if (!root) {
        say(log, "RootElement is null");
        return nullptr;
    }
    TiXmlElement* found = nullptr;
    // The loop goes on after a match so that repeated entries are logged; the pointer still stays
    // on the first one.
    for (TiXmlElement* s = root->FirstChildElement(); s; s = s->NextSiblingElement()) {
        const char* id = s->Attribute("id");
        if (!id) {
            say(log, "levelConfig: a story without an id is skipped");
            continue;
        }
        if (std::atoi(id) != story) continue;
        if (!found)
            found = s;
        else
            say(log, "levelConfig: story %d is listed again: only its first entry counts", story);
    }
    return found;
}

std::vector<int> readLevelStars(const TiXmlElement* storyLevels, const ProgressLogFn& log) {
    std::vector<int> stars;
    for (const TiXmlElement* e = storyLevels ? storyLevels->FirstChildElement() : nullptr; e;
         e = e->NextSiblingElement()) {
        // Checked before the element is read, so the 26th level causes one log line and ends the
        // loop with 25 entries.
        if (static_cast<int>(stars.size()) == LEVELS_PER_STORY) {
            say(log, "levelConfig: more than %d levels in a story: the rest is ignored", LEVELS_PER_STORY);
            break;
        }
        const char* text = e->GetText();
        int value = levelStarsFromText(text);
        // The two values differ only when the stored number was out of range. A level without text
        // counts as 0 silently.
        if (text && value != std::atoi(text))
            say(log, "levelConfig: level %d holds %d stars: counted as 0", static_cast<int>(stars.size()) + 1,
                std::atoi(text));
        // Bad levels are stored too, as 0, so that index + 1 remains the level number.
        stars.push_back(value);
    }
    return stars;
}

int sumStars(const std::vector<int>& levelStars) {
    int total = 0;
    for (int s : levelStars) total += s;
    return total;
}

LevelResult recordLevelResult(TiXmlDocument& doc, int story, int level, int stars, const ProgressLogFn& log) {
    LevelResult result;
    TiXmlElement* levels = findStoryLevels(doc, story, log);
    // Refused input leaves the document alone and bFound false, but the current total is still
    // reported. With no story element the total is 0, because readLevelStars accepts null.
    if (!levels || level < 1 || level > LEVELS_PER_STORY || stars < 1 || stars > MAX_LEVEL_STARS) {
        result.iStoryStars = sumStars(readLevelStars(levels, nullptr));
        return result;
    }
    TiXmlElement* element = const_cast<TiXmlElement*>(nthChildElement(levels, level));
    if (element) {
        result.bFound = true;
        // The old best must be read before setElementNumber replaces the text it comes from.
        result.iOldStars = levelStarsFromText(element->GetText());
        result.iGain = starGain(result.iOldStars, stars);
        // An equal or lower result writes nothing, so bChanged stays false unless the next level
        // opens below.
        if (result.iGain > 0) {
            setElementNumber(element, stars);
            result.bChanged = true;
        }
        // The next level opens on the win of the last open one, even when an
        // earlier win left it closed (a file damaged by hand).
        if (winOpensNextLevel(level, countChildElements(levels))) {
            // InsertEndChild stores copies, so these locals may go out of scope. With 7 levels
            // listed, a win of level 7 appends the eighth.
            TiXmlElement item("item");
            item.InsertEndChild(TiXmlText("0"));
            levels->InsertEndChild(item);
            result.bOpenedNext = true;
            result.bChanged = true;
        }
    }
    // Counted again from the document after the changes, so the new best is included; a freshly
    // opened level adds 0.
    result.iStoryStars = sumStars(readLevelStars(levels, nullptr));
    return result;
}

// ---- texts and documents ---------------------------------------------------------

void setElementNumber(TiXmlElement* element, int value) {
    // The element's children are freed and its attributes stay. A pointer obtained earlier from
    // GetText must not be used after this call.
    if (!element) return;
    // Whatever the element held (a comment, stray text beside the number) goes,
    // so the next read sees exactly this number.
    element->Clear();
    element->InsertEndChild(TiXmlText(std::to_string(value).c_str()));
}

std::string printDocument(const TiXmlDocument& doc) {
    TiXmlPrinter printer;
    doc.Accept(&printer);
    // The text is copied because the printer owns its buffer and is destroyed on return.
    return std::string(printer.CStr());
}
