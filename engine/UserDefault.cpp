// Settings store persistence: a flat XML document of <item key="..">value</item>.
// A file that does not parse leaves the store empty and is kept aside under a
// name of its own before anything is written; a file that exists but cannot be
// read is never written over: this run's settings then live in memory only.
#include "UserDefault.h"
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <tinyxml.h>
#include "XmlText.h"
#include "FileUtils.h"
#include "KeptCopies.h"
#include "Log.h"

namespace engine {
namespace {

UserDefault* s_pUserDefault = nullptr;
const char* kRootName = "userDefaultRoot";

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!s_pUserDefault) {
        s_pUserDefault = new UserDefault();
        s_pUserDefault->load();
    }
    return s_pUserDefault;
}

void UserDefault::purge() {
    delete s_pUserDefault;
    s_pUserDefault = nullptr;
}

std::string UserDefault::getXMLFilePath() {
    return FileUtils::getInstance()->getWritablePath() + "UserDefault.xml";
}

void UserDefault::load() {
    m_strPath = getXMLFilePath();
    m_mapValues.clear();
    m_bDirty = false;
    m_bKeepFile = false;
    FileUtils* fu = FileUtils::getInstance();
    struct stat st;
    if (::lstat(m_strPath.c_str(), &st) != 0) return;  // first run: an empty store
    std::string text;
    if (!S_ISREG(st.st_mode) || !fu->getFileData(m_strPath, text)) {
        m_bKeepFile = true;
        log("UserDefault: %s exists but cannot be read: it is kept as it is and never written; this run's "
            "settings live in memory only",
            m_strPath.c_str());
        return;
    }

    TiXmlDocument doc;
    // Values come back exactly as stored, spaces and line breaks included,
    // whatever white-space mode the rest of the program has chosen for its files.
    bool condensed = TiXmlBase::IsWhiteSpaceCondensed();
    TiXmlBase::SetCondenseWhiteSpace(false);
    // Values are byte strings: read byte by byte, as flush writes them. Read as
    // UTF-8, a stray lead byte would swallow the '<' after it, and the value
    // would change on every flush.
    parseXmlText(doc, text, TIXML_ENCODING_LEGACY);
    TiXmlBase::SetCondenseWhiteSpace(condensed);
    TiXmlElement* root = doc.RootElement();
    if (doc.Error() || !root || std::string(root->Value()) != kRootName) {
        std::string reason = std::string("broken (") + (doc.Error() ? xmlErrorText(doc) : "no settings root") +
                             "); starting with empty settings";
        // Set aside now: the next flush must not replace what may hold the reward days.
        if (keepUnreadableFile(m_strPath, reason).empty()) m_bKeepFile = true;
        return;
    }
    for (TiXmlElement* item = root->FirstChildElement("item"); item;
         item = item->NextSiblingElement("item")) {
        const char* key = item->Attribute("key");
        if (!key || !*key) continue;
        const char* value = item->GetText();
        m_mapValues[key] = value ? value : "";
    }
}

const std::string* UserDefault::find(const char* key) const {
    if (!key) return nullptr;
    auto it = m_mapValues.find(key);
    return it == m_mapValues.end() ? nullptr : &it->second;
}

void UserDefault::put(const char* key, const std::string& value) {
    if (!key || !*key) {
        log("UserDefault: ignoring a value with an empty key");
        return;
    }
    auto& slot = m_mapValues[key];
    if (slot != value) {
        slot = value;
        m_bDirty = true;
    }
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) const {
    const std::string* v = find(key);
    if (!v) return defaultValue;
    if (*v == "true") return true;
    if (*v == "false") return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) const {
    const std::string* v = find(key);
    if (!v || v->empty()) return defaultValue;
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(v->c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || n < INT32_MIN || n > INT32_MAX) return defaultValue;
    return static_cast<int>(n);
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) const {
    const std::string* v = find(key);
    if (!v || v->empty()) return defaultValue;
    char* end = nullptr;
    double d = std::strtod(v->c_str(), &end);
    return *end == '\0' ? d : defaultValue;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) const {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) const {
    const std::string* v = find(key);
    return v ? *v : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) { put(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const char* key, int value) { put(key, std::to_string(value)); }

void UserDefault::setFloatForKey(const char* key, float value) { setDoubleForKey(key, value); }

void UserDefault::setDoubleForKey(const char* key, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    put(key, buf);
}

void UserDefault::setStringForKey(const char* key, const std::string& value) { put(key, value); }

bool UserDefault::isKeyExist(const char* key) const { return find(key) != nullptr; }

void UserDefault::deleteValueForKey(const char* key) {
    if (key && m_mapValues.erase(key) > 0) m_bDirty = true;
}

bool UserDefault::flush() {
    if (m_bKeepFile) {
        log("UserDefault: %s is kept as it was found; settings not written", m_strPath.c_str());
        return false;
    }
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    auto* root = new TiXmlElement(kRootName);
    doc.LinkEndChild(root);
    for (const auto& kv : m_mapValues) {
        auto* item = new TiXmlElement("item");
        item->SetAttribute("key", kv.first.c_str());
        item->LinkEndChild(new TiXmlText(kv.second.c_str()));
        root->LinkEndChild(item);
    }
    TiXmlPrinter printer;
    printer.SetIndent("  ");
    doc.Accept(&printer);
    if (!FileUtils::getInstance()->writeFileAtomically(m_strPath, printer.Str())) return false;
    m_bDirty = false;
    return true;
}

}  // namespace engine
