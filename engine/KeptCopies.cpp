// Keeping unreadable user data aside under fresh names: a hard link to the new
// name fails rather than replace an existing copy, so no kept copy is lost even
// when two are made in the same second.
#include "KeptCopies.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Log.h"

namespace engine {
namespace {
int s_iKept = 0;
bool s_bTold = false;

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Moves `from` to `to` unless `to` exists; errno EEXIST when it does.
bool moveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return true;
        int saved = errno;
        ::unlink(to.c_str());
        errno = saved;
        return false;
    }
    if (errno == EEXIST) return false;
    // A file system without hard links: look first, then rename.
    if (pathExists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void syncDirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

std::string keepUnreadableFile(const std::string& path, const std::string& reason) {
    std::string base = path + ".broken-" + timeStamp();
    for (int n = 1; n < 1000; ++n) {
        std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (moveWithoutReplacing(path, aside)) {
            syncDirectoryOf(aside);
            ++s_iKept;
            log("%s: %s; kept as %s", path.c_str(), reason.c_str(), aside.c_str());
            return aside;
        }
        if (errno != EEXIST) break;
    }
    log("%s: %s; it cannot be moved aside (%s) and is left as it is", path.c_str(), reason.c_str(),
        std::strerror(errno));
    return "";
}

int keptFileCount() { return s_iKept; }
bool keptFilesTold() { return s_bTold; }
void setKeptFilesTold() { s_bTold = true; }

void resetKeptFiles() {
    s_iKept = 0;
    s_bTold = false;
}

bool pathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace engine
