// Where files live: the read-only asset tree (with search paths), the writable
// directory for user data, whole-file reads, and the one atomic way to replace a file.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    static FileUtils* sharedFileUtils() { return getInstance(); }
    // Forgets every setting (tests call it between cases).
    static void destroyInstance();

    // ---- assets -----------------------------------------------------------
    // Root of the asset tree; relative names are looked up below it.
    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return m_strAssetRoot; }
    // Extra directories searched before the root itself; relative ones are taken
    // below the asset root. front = searched before the ones added earlier.
    void addSearchPath(const std::string& dir, bool front = false);
    void setSearchPaths(const std::vector<std::string>& dirs);
    const std::vector<std::string>& getSearchPaths() const { return m_vSearchPaths; }

    // ---- writable directory ------------------------------------------------
    // Always ends with '/'; created (with its parents) when missing. The default
    // is the application's data directory name (AppSettings) below
    // $XDG_DATA_HOME or ~/.local/share.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath();

    // Absolute paths pass through; "assets/x" means x below the asset root;
    // otherwise the search paths, the asset root, then the writable directory are
    // tried in that order. A name found nowhere maps to where it would be below
    // the asset root, so that the read that follows logs a useful path.
    std::string fullPathForFilename(const std::string& name);
    // True for an existing regular file (relative names are resolved as above).
    bool isFileExist(const std::string& path);
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

    // ---- whole-file reads -------------------------------------------------
    // Returns a malloc'd buffer the caller frees (one extra zero byte follows the
    // data so text can be used in place); *size gets the byte count. A file that
    // cannot be read gives nullptr, *size = 0 and a log line.
    unsigned char* getFileData(const std::string& path, const char* mode, size_t* size);
    bool getFileData(const std::string& path, std::string& out);
    std::string getStringFromFile(const std::string& path);

    // ---- replacing user data -----------------------------------------------
    // Writes data to a temporary file beside the target, flushes it to disk and
    // renames it over the target, then syncs the directory: a process that dies
    // at any point leaves either the old or the new file, never a truncated one.
    // Relative paths are taken below the writable directory. False + log on failure
    // (the old file is then untouched).
    bool writeFileAtomically(const std::string& path, const std::string& data);
    bool writeFileAtomically(const std::string& path, const void* data, size_t size);

    // Test seam: called with the temporary file's path once it is complete and
    // synced, just before the rename. Returning false abandons the write there,
    // as a process killed at that moment would (the temp file stays behind).
    void setBeforeRenameHookForTesting(std::function<bool(const std::string& tmpPath)> hook) {
        m_fnBeforeRename = std::move(hook);
    }

    // mkdir -p; true when the directory exists afterwards.
    static bool createDirectories(const std::string& dir);

private:
    FileUtils() = default;
    std::string searchRoots(const std::string& name) const;

    std::string m_strAssetRoot;
    std::vector<std::string> m_vSearchPaths;
    std::string m_strWritablePath;
    std::function<bool(const std::string&)> m_fnBeforeRename;
};

}  // namespace engine
