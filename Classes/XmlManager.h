// The progress store's singleton: the current story and level (both 1-based)
// that the screens hand to the gameplay scene, and the two progress files
// "storyConfig.xml" and "levelConfig.xml" in the writable directory.
#pragma once
#include <string>
#include <vector>

// One story as "storyConfig.xml" lists it.
struct structStory {
    char szTitleImage[255] = {0};
    char szOpenImage[255] = {0};
    char szLockImage[255] = {0};
    int iStars = 0;
    int iMaxStars = 0;
    bool bLock = true;
};

class XmlManager {
public:
    static XmlManager* shareXmlManager();
    // Drops the store; the next shareXmlManager() starts again at story 1, level 1.
    static void destroyInstance();

    // The writable copy of `name` can be opened; false for a null name.
    bool isFileExist(const char* name);
    // Copies the asset `name` byte for byte into the writable directory (atomically)
    // unless a writable copy exists already.
    void copyData(const char* name);
    // Fill m_vStories / m_vLevelStars and m_iStoryStars (the current story's levels);
    // false with "Load File Error!" and empty lists when the file does not parse.
    bool SetStoryInfo();
    bool SetLevelInfo();
    // Clear the lock of / write m_iStoryStars into story m_iCurStory of "storyConfig.xml".
    bool openTheStory();
    bool SaveStoryConfigInfo();
    // Records a win of `stars` (1-3) for m_iCurStory/m_iCurLevel. A result out of
    // range returns false and changes nothing, m_iStarGain included. Otherwise
    // m_iStarGain is the stars above the stored best once they are on disk, and 0
    // when nothing was recorded (a level that is not open, a file that cannot be
    // read or written). True when the level's best on disk now accounts for this win.
    bool SaveLevelConfigInfo(int stars);
    // The stars a win of `stars` would add to the current level's stored best,
    // read without writing anything; 0 when the level is not open or the file
    // cannot be read.
    int previewStarGain(int stars);

    // ---- progress: questions the screens and dialogs ask ----
    // Story `story` is open, or locked with its predecessor holding enough stars
    // (30/30/40/45/50 for stories 2-6) to open it now; read from m_vStories.
    bool canOpenStory(int story) const;
    // The level after m_iCurLevel is open in the current story (never after level
    // 25); read from "levelConfig.xml", so it holds right after SaveLevelConfigInfo.
    bool isNextLevelOpen();
    // The progress as the files hold it now, for a host's state dump (one JSON
    // object): current story and level, the last gain, the current story's level
    // stars and every story's lock and stars. Reads only; a file that cannot be
    // read shows as null.
    std::string progressStateJson();

    int m_iCurStory = 1;
    int m_iCurLevel = 1;
    int m_iStoryStars = 0;
    int m_iStarGain = 0;
    std::vector<structStory> m_vStories;
    std::vector<int> m_vLevelStars;

private:
    XmlManager() = default;
};
