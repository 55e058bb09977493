// Small helpers for the host and service tests: a throw-away directory, file
// I/O, and the showcase scene registered by name as bubble-ark registers it.
#pragma once
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "common/SceneRegistry.h"
#include "showcase/ShowcaseScene.h"

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/ba-hosttest-XXXXXX";
        const char* p = mkdtemp(tmpl);
        m_strPath = p ? std::string(p) + "/" : std::string("/tmp/");
    }
    ~TempDir() { removeTree(m_strPath); }
    const std::string& path() const { return m_strPath; }
    std::string operator/(const std::string& name) const { return m_strPath + name; }

    static void removeTree(const std::string& dir) {
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d)) {
                std::string n = e->d_name;
                if (n == "." || n == "..") continue;
                std::string full = dir + "/" + n;
                struct stat st;
                if (lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                    removeTree(full);
                else
                    unlink(full.c_str());
            }
            closedir(d);
        }
        rmdir(dir.c_str());
    }

private:
    std::string m_strPath;
};

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    return names;
}

inline void registerShowcaseScene() {
    registerSceneFactory("showcase", [](const LaunchOptions&) { return ShowcaseScene::scene(); });
}

// The executable sits in the build directory, one level above the test binaries.
inline std::string binary() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "bubble-ark";
    std::string self(buf, static_cast<size_t>(n));
    std::string dir = self.substr(0, self.rfind('/'));
    return dir.substr(0, dir.rfind('/')) + "/bubble-ark";
}

// What a command printed (standard output and error together) and its exit code
// (-1 when it did not exit normally, as after a signal).
struct CommandResult {
    int code = -1;
    std::string output;
    bool has(const std::string& text) const { return output.find(text) != std::string::npos; }
};

inline CommandResult runShell(const std::string& command) {
    CommandResult r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The executable run headless-capable, without a display or a sound card.
inline CommandResult runGame(const std::string& args) {
    return runShell("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + binary() + "' " + args);
}
