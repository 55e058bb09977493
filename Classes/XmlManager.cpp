// The progress store: copies the two progress files out of the assets on first
// use, reads them into the story list and the level stars, and records wins and
// opened stories. Every write replaces its file atomically (side file, fsync,
// rename), so a process killed mid-save keeps the previous progress.
#include "XmlManager.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tinyxml.h>
#include "ProgressRules.h"
#include "StoryNames.h"
#include "XmlText.h"
#include "engine/FileUtils.h"
#include "engine/KeptCopies.h"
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

// Progress files that exist but cannot be opened (no permission, an I/O
// error): they are never written, since they may hold all of the player's
// progress. The game plays on from a copy in memory that starts as the first
// copy and takes this run's saves; the log says where the file is.
std::map<std::string, std::string>& memoryCopies() {
    static std::map<std::string, std::string> s_copies;
    return s_copies;
}

bool isInMemory(const char* name) { return memoryCopies().count(name) > 0; }

bool playFromMemory(TiXmlDocument& doc, const char* name, const std::string& path, int error) {
    FileUtils* fu = FileUtils::getInstance();
    std::string first;
    if (!fu->getFileData(fu->fullPathForFilename(name), first)) first.clear();
    engine::log("%s exists but cannot be read (%s): it is kept as it is and never written; this run plays on "
                "from the first copy in memory, so fix the file's permissions to have its progress back",
                path.c_str(), std::strerror(error));
    memoryCopies()[name] = first;
    return parseXmlText(doc, first, TIXML_ENCODING_LEGACY) && doc.RootElement();
}

// An unparsable writable copy would leave the player with no story and no level
// for good. It is kept under a name of its own (never overwritten by a later
// one), and the first copy takes its place, so the next read starts afresh.
void setAsideBrokenCopy(const char* name, const std::string& reason) {
    std::string path = writablePath(name);
    if (engine::keepUnreadableFile(path, reason + "; progress starts again from the first copy").empty()) return;
    copyFromAssets(name);
}

// A fresh document per operation, texts read exactly as written (byte by byte,
// as the library writes them, so a save never changes what it did not touch).
// A file that does not parse, or parses to no element at all, is an error the
// caller reports upward.
bool loadProgress(TiXmlDocument& doc, const char* name) {
    TiXmlBase::SetCondenseWhiteSpace(false);
    auto memory = memoryCopies().find(name);
    if (memory != memoryCopies().end())
        return parseXmlText(doc, memory->second, TIXML_ENCODING_LEGACY) && doc.RootElement();
    std::string path = writablePath(name);
    bool opened = false;
    if (loadXmlFile(doc, path, opened, TIXML_ENCODING_LEGACY) && doc.RootElement()) return true;
    int error = errno;
    if (!opened && engine::pathExists(path)) return playFromMemory(doc, name, path, error);
    engine::log("Load File Error!");
    std::string reason = !opened ? "cannot be opened" : doc.Error() ? xmlErrorText(doc) : "no root element";
    engine::log("%s: %s", path.c_str(), reason.c_str());
    if (opened) setAsideBrokenCopy(name, reason);
    return false;
}

// The progress as it stands, read without setting anything aside or copying.
bool peekProgress(TiXmlDocument& doc, const char* name) {
    auto memory = memoryCopies().find(name);
    if (memory != memoryCopies().end()) return parseXmlText(doc, memory->second, TIXML_ENCODING_LEGACY);
    bool opened = false;
    return loadXmlFile(doc, writablePath(name), opened, TIXML_ENCODING_LEGACY);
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
                    check.Error() ? xmlErrorText(check).c_str() : "other progress");
        return false;
    }
    if (isInMemory(name)) {
        memoryCopies()[name] = text;
        return true;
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
    memoryCopies().clear();
    delete s_pXmlManager;
    s_pXmlManager = nullptr;
}

// ---- the writable copies ---------------------------------------------------------

bool XmlManager::isFileExist(const char* name) {
    if (!name || !*name) return false;
    return isInMemory(name) || engine::pathExists(writablePath(name));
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

bool XmlManager::reconcileStoryStars() {
    copyData(kLevelFile);
    copyData(kStoryFile);
    TiXmlDocument levelDoc, storyDoc;
    if (!loadProgress(levelDoc, kLevelFile) || !loadProgress(storyDoc, kStoryFile)) return false;
    bool changed = false;
    for (int story = 1; story <= STORY_COUNT; ++story) {
        TiXmlElement* levels = findStoryLevels(levelDoc, story, nullptr);
        TiXmlElement* total = storyField(storyDoc, story, STORY_FIELD_STARS);
        if (!levels || !total) continue;
        int sum = sumStars(readLevelStars(levels, nullptr)), stored = storyFieldNumber(storyDoc, story, STORY_FIELD_STARS);
        if (sum == stored) continue;
        engine::log("storyConfig: story %d holds %d stars, its levels %d: the total follows the levels", story, stored,
                    sum);
        setElementNumber(total, sum);
        changed = true;
    }
    return !changed || saveProgress(storyDoc, kStoryFile);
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
    TiXmlDocument levelDoc;
    TiXmlElement* levels = peekProgress(levelDoc, kLevelFile) ? findStoryLevels(levelDoc, m_iCurStory, nullptr) : nullptr;
    if (levels) {
        std::string list;
        for (int stars : readLevelStars(levels, nullptr)) list += (list.empty() ? "" : ",") + std::to_string(stars);
        json += "[" + list + "]";
    } else {
        json += "null";
    }
    json += ",\"stories\":";
    TiXmlDocument storyDoc;
    if (peekProgress(storyDoc, kStoryFile) && storyDoc.RootElement()) {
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
