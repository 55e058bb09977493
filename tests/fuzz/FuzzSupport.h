// Shared pieces of the fuzz targets: a scratch directory on tmpfs (the atomic
// writes sync every file, which costs milliseconds on a disk), whole-file
// writes and a check that stops the run when a property the
// game relies on does not hold.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <unistd.h>

namespace fuzz {

inline std::vector<std::string>& scratchDirs() {
    static std::vector<std::string> dirs;
    return dirs;
}

inline int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// Runs at exit (libFuzzer ends a run with exit()), so tmpfs does not fill up
// with the directories of earlier runs.
inline void removeScratchDirs() {
    for (const std::string& dir : scratchDirs()) nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// A fresh directory of this process, ending in '/', removed when the process exits. Each libFuzzer worker is a
// process of its own, so parallel jobs never share one.
inline std::string scratchDir(const char* what) {
    struct stat st;
    std::string base = (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)) ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/bubble-ark-fuzz-" + what + "-XXXXXX";
    if (!mkdtemp(&tmpl[0])) {
        std::perror("mkdtemp");
        std::abort();
    }
    if (scratchDirs().empty()) std::atexit(removeScratchDirs);
    scratchDirs().push_back(tmpl);
    return tmpl + "/";
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

inline void writeFile(const std::string& path, const std::string& text) {
    writeFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

inline std::string readFile(const std::string& path) {
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

inline void removeFile(const std::string& path) { unlink(path.c_str()); }

// A broken property is a finding like a crash: libFuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                               \
    do {                                                                               \
        if (!(cond)) {                                                                 \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                              \
        }                                                                              \
    } while (0)

}  // namespace fuzz
