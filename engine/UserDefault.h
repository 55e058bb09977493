// The key-value settings store: a handful of typed values kept in memory and
// written to "UserDefault.xml" in the writable directory when flushed.
#pragma once
#include <map>
#include <string>

namespace engine {

class UserDefault {
public:
    // Loaded from the writable directory on first use.
    static UserDefault* getInstance();
    static UserDefault* sharedUserDefault() { return getInstance(); }
    // Drops the in-memory store without writing it: the next getInstance() reads
    // the file again, as a restarted process would.
    static void purge();
    // Full path of the backing file for the current writable directory.
    static std::string getXMLFilePath();

    bool getBoolForKey(const char* key, bool defaultValue = false) const;
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    float getFloatForKey(const char* key, float defaultValue = 0.f) const;
    double getDoubleForKey(const char* key, double defaultValue = 0.0) const;
    std::string getStringForKey(const char* key, const std::string& defaultValue = "") const;

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    bool isKeyExist(const char* key) const;
    void deleteValueForKey(const char* key);

    // Writes the whole store atomically; false (and a log line) when it cannot, or
    // when the file found at load could not be read nor moved aside.
    bool flush();
    // True when something changed since the last load or flush.
    bool isDirty() const { return m_bDirty; }

private:
    UserDefault() = default;
    void load();
    const std::string* find(const char* key) const;
    void put(const char* key, const std::string& value);

    std::map<std::string, std::string> m_mapValues;
    std::string m_strPath;
    bool m_bDirty = false;
    bool m_bKeepFile = false;  // the file on disk is the player's and unread: never written
};

}  // namespace engine
