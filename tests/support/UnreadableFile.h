// A file this process cannot open, as a player's file whose permissions went
// wrong: mode 000 and, when the tests run as root (who reads anything), the
// effective user switched to "nobody" while the object lives. The directory is
// opened to everyone so that the other files stay usable meanwhile.
#pragma once
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

class UnreadableFile {
public:
    UnreadableFile(const std::vector<std::string>& paths, const std::string& dir) : m_vPaths(paths) {
        ::chmod(dir.c_str(), 0777);
        for (const std::string& path : paths) ::chmod(path.c_str(), 0);
        if (::geteuid() == 0) m_bWasRoot = ::seteuid(65534) == 0;
    }
    ~UnreadableFile() {
        if (m_bWasRoot && ::seteuid(0) != 0) return;
        for (const std::string& path : m_vPaths) ::chmod(path.c_str(), 0644);
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

private:
    std::vector<std::string> m_vPaths;
    bool m_bWasRoot = false;
};
