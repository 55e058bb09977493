// One progress file ("storyConfig.xml" or "levelConfig.xml", chosen when the
// target is built) through every read and write of the progress store, the
// other file being the shipped first copy. Whatever the file holds, nothing
// faults; and a file the store could read stays readable after its writes,
// with nothing it held lost: the same stories and pictures, no level closed
// again, no best result lowered.
#include <string>
#include <vector>
#include "FuzzQuietLog.h"
#include "FuzzSupport.h"
#include "XmlManager.h"
#include "engine/FileUtils.h"

#ifndef FUZZ_PROGRESS_FILE
#error "FUZZ_PROGRESS_FILE names the progress file this target feeds"
#endif

namespace {
std::string s_dir;
const std::string kFuzzed = FUZZ_PROGRESS_FILE;
const bool kStoryFile = kFuzzed == "storyConfig.xml";
std::string s_otherFirstCopy;  // the shipped copy of the file not fuzzed

struct Pictures {
    std::string title, open, lock;
    bool operator==(const Pictures& o) const { return title == o.title && open == o.open && lock == o.lock; }
};

// A damaged field that holds more than its text (a comment, a tag) is laid out
// by the library's formatting on lines of its own when the file is saved, which
// puts white space around its text; the name itself is kept.
std::string trimmed(const char* text) {
    std::string s(text);
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

std::vector<Pictures> picturesOf(const XmlManager* store) {
    std::vector<Pictures> out;
    for (const structStory& s : store->m_vStories)
        out.push_back({trimmed(s.szTitleImage), trimmed(s.szOpenImage), trimmed(s.szLockImage)});
    return out;
}

uint32_t hashOf(const uint8_t* data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    s_dir = fuzz::scratchDir(kStoryFile ? "story" : "levels");
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    fu->setAssetRoot(BA_FUZZ_ASSETS);
    fu->setWritablePath(s_dir);
    s_otherFirstCopy = fuzz::readFile(std::string(BA_FUZZ_ASSETS) + "/" +
                                      (kStoryFile ? "levelConfig.xml" : "storyConfig.xml"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string other = kStoryFile ? "levelConfig.xml" : "storyConfig.xml";
    fuzz::writeFile(s_dir + kFuzzed, data, size);
    fuzz::writeFile(s_dir + other, s_otherFirstCopy);
    fuzz::removeFile(s_dir + kFuzzed + ".broken");

    // Which story and level the screens have chosen, and the result of the win.
    uint32_t h = hashOf(data, size);
    XmlManager::destroyInstance();
    XmlManager* store = XmlManager::shareXmlManager();
    store->m_iCurStory = static_cast<int>(h % 8);          // 0 and 7 are no story
    store->m_iCurLevel = static_cast<int>(h / 8 % 27);     // 0 and 26 are no level
    int stars = static_cast<int>(h / 216 % 4);              // 0 is no win

    // The screens' reads.
    bool storiesRead = store->SetStoryInfo();
    std::vector<Pictures> pictures = picturesOf(store);
    for (int story = 0; story <= 7; ++story) store->canOpenStory(story);
    bool levelsRead = store->SetLevelInfo();
    std::vector<int> levelStars = store->m_vLevelStars;
    store->isNextLevelOpen();
    store->progressStateJson();

    // The writes: a story opened, its total saved, a level won.
    bool opened = store->openTheStory();
    store->SaveStoryConfigInfo();
    bool recorded = store->SaveLevelConfigInfo(stars);
    FUZZ_CHECK(store->m_iStarGain >= 0 && store->m_iStarGain <= 3);
    FUZZ_CHECK(!recorded || (stars >= 1 && stars <= 3));

    // The next read of what was written.
    if (storiesRead) {
        FUZZ_CHECK(store->SetStoryInfo());
        FUZZ_CHECK(picturesOf(store) == pictures);
        int story = store->m_iCurStory;
        if (opened) FUZZ_CHECK(story >= 1 && story <= static_cast<int>(store->m_vStories.size()) &&
                               !store->m_vStories[story - 1].bLock);
    }
    if (levelsRead) {
        FUZZ_CHECK(store->SetLevelInfo());
        const std::vector<int>& after = store->m_vLevelStars;
        FUZZ_CHECK(after.size() >= levelStars.size());
        for (size_t i = 0; i < levelStars.size(); ++i) FUZZ_CHECK(after[i] >= levelStars[i]);
        if (recorded) {
            int level = store->m_iCurLevel;
            FUZZ_CHECK(level >= 1 && level <= static_cast<int>(after.size()) && after[level - 1] >= stars);
        }
    }
    XmlManager::destroyInstance();
    return 0;
}
