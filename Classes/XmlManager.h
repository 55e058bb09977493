// The progress store's singleton as far as the gameplay scene needs it: the
// current story and level (both 1-based). Reading and writing the progress
// files is not part of it yet.
#pragma once

class XmlManager {
public:
    static XmlManager* shareXmlManager();
    // Drops the store; the next shareXmlManager() starts again at story 1, level 1.
    static void destroyInstance();

    int m_iCurStory = 1;
    int m_iCurLevel = 1;

private:
    XmlManager() = default;
};
