// A file this process cannot open, as a player's file whose permissions went
// wrong: mode 000 and, when the tests run as root (who reads anything), the
// thread's effective capabilities to override file permissions dropped while
// the object lives. Root keeps its own user, so everything else it owns stays
// readable, wherever the build tree lies and however its folders are opened.
// For a child process started meanwhile (which regains root's capabilities at
// exec), the effective user is switched to "nobody" instead.
#pragma once
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <string>
#include <vector>

class UnreadableFile {
public:
    enum Reader { THIS_PROCESS, CHILD_PROCESS };
    UnreadableFile(const std::vector<std::string>& paths, const std::string& dir, Reader reader = THIS_PROCESS)
        : m_vPaths(paths) {
        ::chmod(dir.c_str(), 0777);
        for (const std::string& path : paths) ::chmod(path.c_str(), 0);
        if (::geteuid() != 0) return;
        if (reader == CHILD_PROCESS)
            m_bWasRoot = ::seteuid(65534) == 0;
        else
            m_bDropped = setPermissionOverride(false);
    }
    ~UnreadableFile() {
        if (m_bWasRoot && ::seteuid(0) != 0) return;
        if (m_bDropped) setPermissionOverride(true);
        for (const std::string& path : m_vPaths) ::chmod(path.c_str(), 0644);
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

private:
    // Raises or drops CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH in the effective
    // set; the permitted set keeps them, so they can be raised again.
    static bool setPermissionOverride(bool on) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (::syscall(SYS_capget, &header, data) != 0) return false;
        const unsigned bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        if (on)
            data[0].effective |= bits & data[0].permitted;
        else
            data[0].effective &= ~bits;
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    std::vector<std::string> m_vPaths;
    bool m_bDropped = false;
    bool m_bWasRoot = false;
};
