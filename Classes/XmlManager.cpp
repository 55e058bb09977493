// The progress store's singleton: made on first use, dropped by the game's reset.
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
