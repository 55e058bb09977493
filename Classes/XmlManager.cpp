// The progress store: copies the two progress files out of the assets on first
// use, reads them into the story list and the level stars, and records wins and
// opened stories. Every write replaces its file atomically (side file, fsync,
// rename), so a process killed mid-save keeps the previous progress.
#include "XmlManager.h"
#include <cstdio>
#include <string>
#include <tinyxml.h>
#include "ProgressRules.h"
#include "StoryNames.h"
#include "XmlText.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using engine::FileUtils;

namespace {
XmlManager* s_pXmlManager = nullptr;

const char* const kStoryFile = "storyConfig.xml";
const char* const kLevelFile = "levelConfig.xml";

void logLine(const std::string& line) { engine::log("%s", line.c_str()); }

std::string writablePath(const char* name) { return FileUtils::getInstance()->getWritablePath() + name; }

// The first copy of a progress file out of the assets, written atomically.
bool copyFromAssets(const char* name) {
    FileUtils* fu = FileUtils::getInstance();
    std::string data;
    if (!fu->getFileData(fu->fullPathForFilename(name), data) || data.empty()) {
        engine::log("copyData: no asset copy of %s", name);
        return false;
    }
    return fu->writeFileAtomically(writablePath(name), data);
}

// An unreadable writable copy would leave the player with no story and no level
// for good. It is kept beside as "<name>.broken" for a look, and the first copy
// takes its place, so the next read starts the progress afresh.
void setAsideBrokenCopy(const char* name) {
    std::string path = writablePath(name);
    std::string aside = path + ".broken";
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        engine::log("%s: cannot set the unreadable copy aside", path.c_str());
        return;
    }
    engine::log("%s: unreadable, kept as %s; progress starts again from the first copy", path.c_str(),
                aside.c_str());
    copyFromAssets(name);
}

// A fresh document per operation, texts read exactly as written (byte by byte,
// as the library writes them, so a save never changes what it did not touch).
// A file that does not parse, or parses to no element at all, is an error the
// caller reports upward.
bool loadProgress(TiXmlDocument& doc, const char* name) {
    TiXmlBase::SetCondenseWhiteSpace(false);
    std::string path = writablePath(name);
    bool opened = false;
    if (!loadXmlFile(doc, path, opened, TIXML_ENCODING_LEGACY) || !doc.RootElement()) {
        engine::log("Load File Error!");
        engine::log("%s: %s", path.c_str(),
                    !opened ? "cannot be opened" : doc.Error() ? doc.ErrorDesc() : "no root element");
        if (opened) setAsideBrokenCopy(name);
        return false;
    }
    return true;
}

// White space around a name: the library lays out a damaged field that holds
// more than its text on lines of its own, which adds some with every save.
std::string trimmedName(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

bool sameStories(const TiXmlDocument& a, const TiXmlDocument& b) {
    std::vector<StoryEntry> x = readStoryList(a, nullptr), y = readStoryList(b, nullptr);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i].iStars != y[i].iStars || x[i].iMaxStars != y[i].iMaxStars || x[i].bLock != y[i].bLock ||
            trimmedName(x[i].strTitleImage) != trimmedName(y[i].strTitleImage) ||
            trimmedName(x[i].strOpenImage) != trimmedName(y[i].strOpenImage) ||
            trimmedName(x[i].strLockImage) != trimmedName(y[i].strLockImage))
            return false;
    }
    return true;
}

bool sameLevels(TiXmlDocument& a, TiXmlDocument& b) {
    for (int story = 1; story <= STORY_COUNT; ++story) {
        TiXmlElement* x = findStoryLevels(a, story, nullptr);
        TiXmlElement* y = findStoryLevels(b, story, nullptr);
        if (!x != !y) return false;
        if (x && readLevelStars(x, nullptr) != readLevelStars(y, nullptr)) return false;
    }
    return true;
}

// The library does not print every document it parsed as text that reads back
// the same (a damaged file may hold a quote in its declaration, or a
// declaration inside an element), so the text is read back before it replaces
// the file: a save never turns a readable file into one that holds other
// progress, or none, and would be set aside.
bool saveProgress(TiXmlDocument& doc, const char* name) {
    std::string text = printDocument(doc);
    TiXmlDocument check;
    bool same = parseXmlText(check, text, TIXML_ENCODING_LEGACY) && check.RootElement() &&
                (std::string(name) == kStoryFile ? sameStories(doc, check) : sameLevels(doc, check));
    if (!same) {
        engine::log("Save File Error! %s would not read back as written (%s): the file is kept as it is", name,
                    check.Error() ? check.ErrorDesc() : "other progress");
        return false;
    }
    if (FileUtils::getInstance()->writeFileAtomically(writablePath(name), text)) return true;
    engine::log("Save File Error! %s", name);
    return false;
}

// The buffer keeps at most 254 characters; a longer picture name is cut, which
// simply finds no sprite frame later. The white space a save lays around a
// damaged field is no part of the name: the cut counts from the name itself, so
// it keeps the same characters however often the file was saved.
void copyName(char (&buffer)[255], const std::string& rawName, int story) {
    std::string name = trimmedName(rawName);
    if (name.size() >= sizeof buffer)
        engine::log("storyConfig: a picture name of story %d is longer than %zu characters: cut", story,
                    sizeof buffer - 1);
    std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
}

structStory toStruct(const StoryEntry& entry, int story) {
    structStory s;
    copyName(s.szTitleImage, entry.strTitleImage, story);
    copyName(s.szOpenImage, entry.strOpenImage, story);
    copyName(s.szLockImage, entry.strLockImage, story);
    s.iStars = entry.iStars;
    s.iMaxStars = entry.iMaxStars;
    s.bLock = entry.bLock;
    return s;
}
}  // namespace

XmlManager* XmlManager::shareXmlManager() {
    if (!s_pXmlManager) s_pXmlManager = new XmlManager();
    return s_pXmlManager;
}

void XmlManager::destroyInstance() {
    delete s_pXmlManager;
    s_pXmlManager = nullptr;
}

// ---- the writable copies ---------------------------------------------------------

bool XmlManager::isFileExist(const char* name) {
    if (!name || !*name) return false;
    FILE* fp = std::fopen(writablePath(name).c_str(), "rb");
    if (!fp) return false;
    std::fclose(fp);
    return true;
}

void XmlManager::copyData(const char* name) {
    if (!name || !*name || isFileExist(name)) return;
    copyFromAssets(name);
}

// ---- reading -----------------------------------------------------------------------

bool XmlManager::SetStoryInfo() {
    m_vStories.clear();
    copyData(kStoryFile);
    TiXmlDocument doc;
    if (!loadProgress(doc, kStoryFile)) return false;
    int story = 0;
    for (const StoryEntry& entry : readStoryList(doc, logLine)) m_vStories.push_back(toStruct(entry, ++story));
    return true;
}

bool XmlManager::SetLevelInfo() {
    m_vLevelStars.clear();
    m_iStoryStars = 0;
    copyData(kLevelFile);
    TiXmlDocument doc;
    if (!loadProgress(doc, kLevelFile)) return false;
    TiXmlElement* levels = findStoryLevels(doc, m_iCurStory, logLine);
    if (!levels) {
        engine::log("levelConfig: no entry for story %d", m_iCurStory);
        return false;
    }
    m_vLevelStars = readLevelStars(levels, logLine);
    m_iStoryStars = sumStars(m_vLevelStars);
    return true;
}

bool XmlManager::canOpenStory(int story) const {
    if (story < 1 || story > static_cast<int>(m_vStories.size())) return false;
    if (!m_vStories[story - 1].bLock || story == 1) return true;
    return storyCanBeOpened(story, m_vStories[story - 2].iStars);
}

bool XmlManager::isNextLevelOpen() {
    copyData(kLevelFile);
    TiXmlDocument doc;
    if (!loadProgress(doc, kLevelFile)) return false;
    TiXmlElement* levels = findStoryLevels(doc, m_iCurStory, nullptr);
    return followingLevelIsOpen(m_iCurLevel, static_cast<int>(readLevelStars(levels, nullptr).size()));
}

// ---- writing -----------------------------------------------------------------------

namespace {
// Replaces one field of the current story in "storyConfig.xml" and saves it.
bool replaceStoryField(int story, int field, int value) {
    TiXmlDocument doc;
    if (!loadProgress(doc, kStoryFile)) return false;
    TiXmlElement* element = storyField(doc, story, field);
    if (!element) {
        engine::log("storyConfig: story %d has no field %d", story, field);
        return false;
    }
    setElementNumber(element, value);
    return saveProgress(doc, kStoryFile);
}

// Field 5 of the story as the file holds it now; -1 when it cannot be read.
int savedStoryStars(int story) {
    TiXmlDocument doc;
    return loadProgress(doc, kStoryFile) ? storyFieldNumber(doc, story, STORY_FIELD_STARS) : -1;
}
}  // namespace

bool XmlManager::openTheStory() {
    copyData(kStoryFile);
    return replaceStoryField(m_iCurStory, STORY_FIELD_LOCKED, 0);
}

bool XmlManager::SaveStoryConfigInfo() {
    copyData(kStoryFile);
    return replaceStoryField(m_iCurStory, STORY_FIELD_STARS, m_iStoryStars);
}

// A result out of range is turned away before anything is touched, the last gain
// included. Past that the gain is 0 unless this win was recorded on disk: a file
// that cannot be read or written, or a level that is not open, records nothing,
// and replaying gains only the new stars. The victory pays coins for the gain
// only when this call returned true, so a kept or stale gain is never paid again.
bool XmlManager::SaveLevelConfigInfo(int stars) {
    if (stars < 1 || stars > MAX_LEVEL_STARS) {
        engine::log("SaveLevelConfigInfo: %d stars is no result of a won level", stars);
        return false;
    }
    m_iStarGain = 0;
    m_vLevelStars.clear();
    // Normally level selection made the copy already; a level started straight
    // into the gameplay scene (a host's --level) has not.
    copyData(kLevelFile);
    TiXmlDocument doc;
    if (!loadProgress(doc, kLevelFile)) return false;
    LevelResult result = recordLevelResult(doc, m_iCurStory, m_iCurLevel, stars, logLine);
    if (!result.bFound) {
        engine::log("levelConfig: story %d has no open level %d: nothing recorded", m_iCurStory, m_iCurLevel);
        return false;
    }
    if (result.bChanged && !saveProgress(doc, kLevelFile)) return false;
    m_iStarGain = result.iGain;
    m_iStoryStars = result.iStoryStars;
    // The story's total follows the levels; it is also written when an earlier run
    // died between the two saves and left it behind.
    copyData(kStoryFile);
    if (savedStoryStars(m_iCurStory) != m_iStoryStars) SaveStoryConfigInfo();
    return true;
}

int XmlManager::previewStarGain(int stars) {
    if (stars < 1 || stars > MAX_LEVEL_STARS) return 0;
    copyData(kLevelFile);
    TiXmlDocument doc;
    if (!loadProgress(doc, kLevelFile)) return 0;
    LevelResult result = recordLevelResult(doc, m_iCurStory, m_iCurLevel, stars, nullptr);
    return result.bFound ? result.iGain : 0;
}

// ---- the state dump ----------------------------------------------------------------

std::string XmlManager::progressStateJson() {
    std::string json = "{\"story\":" + std::to_string(m_iCurStory) + ",\"level\":" + std::to_string(m_iCurLevel) +
                       ",\"starGain\":" + std::to_string(m_iStarGain) + ",\"levelStars\":";
    TiXmlBase::SetCondenseWhiteSpace(false);
    bool opened = false;
    TiXmlDocument levelDoc;
    TiXmlElement* levels =
        loadXmlFile(levelDoc, writablePath(kLevelFile), opened, TIXML_ENCODING_LEGACY) ? findStoryLevels(levelDoc, m_iCurStory, nullptr) : nullptr;
    if (levels) {
        std::string list;
        for (int stars : readLevelStars(levels, nullptr)) list += (list.empty() ? "" : ",") + std::to_string(stars);
        json += "[" + list + "]";
    } else {
        json += "null";
    }
    json += ",\"stories\":";
    TiXmlDocument storyDoc;
    if (loadXmlFile(storyDoc, writablePath(kStoryFile), opened, TIXML_ENCODING_LEGACY) && storyDoc.RootElement()) {
        std::string list;
        for (const StoryEntry& s : readStoryList(storyDoc, nullptr))
            list += std::string(list.empty() ? "" : ",") + "{\"locked\":" + (s.bLock ? "true" : "false") +
                    ",\"stars\":" + std::to_string(s.iStars) + "}";
        json += "[" + list + "]";
    } else {
        json += "null";
    }
    return json + "}";
}
