// The progress store's singleton: made on first use, dropped by the game's reset.
// Reading and writing the progress files is not built yet: every file call
// reports failure and changes nothing.
#include "XmlManager.h"

namespace {
XmlManager* s_pXmlManager = nullptr;
}  // namespace

XmlManager* XmlManager::shareXmlManager() {
    if (!s_pXmlManager) s_pXmlManager = new XmlManager();
    return s_pXmlManager;
}

void XmlManager::destroyInstance() {
    delete s_pXmlManager;
    s_pXmlManager = nullptr;
}

bool XmlManager::isFileExist(const char*) { return false; }
void XmlManager::copyData(const char*) {}
bool XmlManager::SetStoryInfo() { return false; }
bool XmlManager::SetLevelInfo() {
    m_vLevelStars.clear();
    m_iStoryStars = 0;
    return false;
}
bool XmlManager::openTheStory() { return false; }
bool XmlManager::SaveStoryConfigInfo() { return false; }
bool XmlManager::SaveLevelConfigInfo(int) {
    m_iStarGain = 0;
    return false;
}
