// The progress store's singleton: lives for the whole process.
#include "XmlManager.h"

XmlManager* XmlManager::shareXmlManager() {
    static XmlManager* s_pInstance = new XmlManager();
    return s_pInstance;
}
