// File lookup, whole-file reads and atomic replacement with temp file + fsync + rename.
#include "FileUtils.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include "AppSettings.h"
#include "Log.h"

namespace engine {
namespace {

// Turns file names into paths, reads whole files, and replaces files so that a failed write leaves
// the old content in place. Reads search the asset locations first and then the writable
// directory, while writes with a relative name go only to the writable directory. Directories are
// stored with a trailing slash, so paths are built by plain concatenation. The writable directory
// is chosen from the environment at first need unless the host has set one. I/O failures are
// logged and come back as null or false.
FileUtils* s_pFileUtils = nullptr;
// The data directory of an application that did not name its own.
const char* const kNeutralDataDirName = "engine-app";

std::string withSlash(std::string dir) {
    // An empty string stays empty; adding a slash would turn "not set" into the file system root.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isRegularFile(const std::string& path) {
    // stat() follows links, so a link to a file counts, while a directory does not.
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string dirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // "a.txt" gives ".", "/a.txt" gives "/", and "/x/a.txt" gives "/x".
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, const unsigned char* p, size_t size) {
    while (size > 0) {
        // write() may take fewer bytes than asked, so the loop moves on by what was accepted; an
        // interrupted call is simply repeated.
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Temp files of earlier writes that died before their rename: "<name>.tmp-XXXXXX".
// They never replace anything, but would pile up; the next good write sweeps them.
void removeStaleTemps(const std::string& dir, const std::string& base) {
    std::string prefix = base + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    // Names are collected first and deleted after closedir(), so the directory does not change
    // while it is being read.
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        // The length check keeps files that merely share the prefix: for "save.dat" the prefix has
        // 13 characters, so only names of exactly 19 match.
        if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0 &&
            std::strlen(e->d_name) == prefix.size() + 6)
            stale.push_back(dir + "/" + e->d_name);
    }
    ::closedir(d);
    for (const auto& s : stale) ::unlink(s.c_str());
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!s_pFileUtils) s_pFileUtils = new FileUtils();
    return s_pFileUtils;
}

void FileUtils::destroyInstance() {
    delete s_pFileUtils;
    s_pFileUtils = nullptr;
}

// Roots are kept absolute: callers join them with file names and hand the
// result back to calls that put a root in front of names that are not absolute.
static std::string absoluteFromWorkingDirectory(const std::string& dir) {
    // An empty root stays empty instead of becoming the working directory.
    if (dir.empty() || dir[0] == '/') return dir;
    char cwd[4096];
    // In "/opt/game", "data" becomes "/opt/game/data". If the working directory cannot be read,
    // the path stays relative.
    return ::getcwd(cwd, sizeof cwd) ? withSlash(cwd) + dir : dir;
}

void FileUtils::setAssetRoot(const std::string& dir) { m_strAssetRoot = withSlash(absoluteFromWorkingDirectory(dir)); }

void FileUtils::addSearchPath(const std::string& dir, bool front) {
    // Not made absolute: searchRoots() places a relative search path below the asset root.
    std::string d = withSlash(dir);
    if (front)
        m_vSearchPaths.insert(m_vSearchPaths.begin(), d);
    else
        m_vSearchPaths.push_back(d);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    m_vSearchPaths.clear();
    for (const auto& d : dirs) m_vSearchPaths.push_back(withSlash(d));
}

bool FileUtils::createDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over a leading slash. "/a/b/" yields "/a", "/a/b" and
        // finally the whole string, where the search returns npos and the loop ends.
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    // EEXIST above is also what mkdir() reports for a plain file of that name, so the result is
    // checked to be a directory.
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void FileUtils::setWritablePath(const std::string& dir) {
    m_strWritablePath = withSlash(absoluteFromWorkingDirectory(dir));
    // The path is kept even when creation fails, so later writes there fail and log on their own.
    if (!createDirectories(m_strWritablePath))
        log("FileUtils: cannot create the writable directory %s: %s", m_strWritablePath.c_str(),
            std::strerror(errno));
}

std::string FileUtils::getWritablePath() {
    // The texture loader thread may resolve names too; the default is chosen once.
    static std::mutex s_defaultMutex;
    std::lock_guard<std::mutex> lock(s_defaultMutex);
    if (m_strWritablePath.empty()) {
        std::string base;
        // A relative XDG_DATA_HOME is ignored, as the XDG convention requires, and HOME is tried
        // next.
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
            base = withSlash(xdg);
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            base = withSlash(home) + ".local/share/";
        } else {
            base = "/tmp/";
        }
        const std::string& name = getAppSettings().strDataDirName;
        // Stores the choice, so later calls skip this block. With HOME=/h and no name set, the
        // result is "/h/.local/share/engine-app/". setWritablePath() does not take the mutex held
        // here, so the call cannot deadlock.
        setWritablePath(base + (name.empty() ? kNeutralDataDirName : name) + "/");
    }
    return m_strWritablePath;
}

std::string FileUtils::searchRoots(const std::string& name) const {
    for (const auto& dir : m_vSearchPaths) {
        // With root "/g/" and search path "hd/", "a.png" is tried as "/g/hd/a.png". The first hit
        // wins, so the order of the paths matters, and the bare root comes last.
        std::string candidate = (isAbsolutePath(dir) ? dir : m_strAssetRoot + dir) + name;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = m_strAssetRoot + name;
    if (isRegularFile(candidate)) return candidate;
    return std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    if (name.empty()) return name;
    if (isAbsolutePath(name)) return name;
    // The prefix names the asset root itself, so search paths and the writable directory are
    // skipped: "assets/ui/a.png" becomes the root plus "ui/a.png".
    if (name.compare(0, 7, "assets/") == 0) return m_strAssetRoot + name.substr(7);
    std::string found = searchRoots(name);
    if (!found.empty()) return found;
    std::string writable = getWritablePath() + name;
    if (isRegularFile(writable)) return writable;
    // A file found nowhere still gets a path, which lets the open error name it; a non-empty
    // result does not prove that the file exists.
    return m_strAssetRoot + name;
}

bool FileUtils::isFileExist(const std::string& path) {
    if (path.empty()) return false;
    return isRegularFile(fullPathForFilename(path));
}

unsigned char* FileUtils::getFileData(const std::string& path, const char* mode, size_t* size) {
    // Set first, so every failure below leaves a size of 0.
    if (size) *size = 0;
    if (path.empty()) {
        log("FileUtils: empty file name");
        return nullptr;
    }
    std::string full = fullPathForFilename(path);
    FILE* fp = std::fopen(full.c_str(), mode && *mode ? mode : "rb");
    if (!fp) {
        log("FileUtils: cannot open %s: %s", full.c_str(), std::strerror(errno));
        return nullptr;
    }
    std::string data;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, fp)) > 0) data.append(chunk, n);
    // Asked before fclose(), after which the stream may no longer be used.
    bool failed = std::ferror(fp) != 0;
    std::fclose(fp);
    if (failed) {
        log("FileUtils: read error in %s", full.c_str());
        return nullptr;
    }
    // The extra byte holds a terminating zero that *size does not count. It also gives an empty
    // file a real buffer, so null always means failure. The caller frees the buffer with free().
    auto* buffer = static_cast<unsigned char*>(std::malloc(data.size() + 1));
    if (!buffer) return nullptr;
    std::memcpy(buffer, data.data(), data.size());
    buffer[data.size()] = 0;
    if (size) *size = data.size();
    return buffer;
}

bool FileUtils::getFileData(const std::string& path, std::string& out) {
    size_t size = 0;
    unsigned char* buffer = getFileData(path, "rb", &size);
    if (!buffer) {
        out.clear();
        return false;
    }
    // Assigned by length, so zero bytes inside the file are kept.
    out.assign(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& path) {
    std::string out;
    // A missing file and an empty one both give an empty string; callers that need the difference
    // use getFileData().
    getFileData(path, out);
    return out;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& data) {
    return writeFileAtomically(path, data.data(), data.size());
}

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size) {
    if (path.empty()) {
        log("FileUtils: write with an empty file name");
        return false;
    }
    // Does not go through fullPathForFilename(), so a relative name that also exists as an asset
    // does not overwrite the asset.
    std::string target = isAbsolutePath(path) ? path : getWritablePath() + path;
    std::string dir = dirOf(target);
    // Placed beside the target because rename() cannot move a file across file systems. mkstemp()
    // fills in the six X's in place, hence the writable, zero-terminated copy.
    std::string tmpl = target + ".tmp-XXXXXX";
    std::vector<char> tmpName(tmpl.begin(), tmpl.end());
    tmpName.push_back('\0');
    int fd = ::mkstemp(tmpName.data());
    if (fd < 0) {
        log("FileUtils: cannot create a temporary file for %s: %s", target.c_str(), std::strerror(errno));
        return false;
    }
    std::string tmpPath(tmpName.data());
    ::fchmod(fd, 0644);
    // Synced before the rename; otherwise a power cut could leave the new name pointing at
    // incomplete data.
    bool ok = writeAll(fd, static_cast<const unsigned char*>(data), size) && ::fsync(fd) == 0;
    // Saved because close() may overwrite the errno that explains the failure.
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        log("FileUtils: cannot write %s: %s", tmpPath.c_str(), std::strerror(savedErrno));
        ::unlink(tmpPath.c_str());
        return false;
    }
    // A refusal leaves the temp file behind, just as a process dying at this point would; the next
    // good write to the target removes it.
    if (m_fnBeforeRename && !m_fnBeforeRename(tmpPath)) {
        log("FileUtils: write of %s abandoned before the rename", target.c_str());
        return false;
    }
    // Swaps the file in one step: a reader opens either the old content or the complete new one.
    if (::rename(tmpPath.c_str(), target.c_str()) != 0) {
        log("FileUtils: cannot replace %s: %s", target.c_str(), std::strerror(errno));
        ::unlink(tmpPath.c_str());
        return false;
    }
    // The rename itself lives in the directory: sync it so it survives a power cut.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    // The new file is already in place, so a directory that cannot be opened does not turn the
    // write into a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // This write's own temp file has been renamed by now, so the sweep finds only leftovers.
    removeStaleTemps(dir, baseOf(target));
    return true;
}

}  // namespace engine
