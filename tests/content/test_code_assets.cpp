// Every asset name written in the game's own sources must resolve in the
// generated tree: a file at that path, or a frame in one of the sheets.
// Numbered patterns are checked at their first frame ("%04d" → 0001, "%d" → 1);
// the full ranges are held by required_assets.txt.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "engine/Plist.h"

namespace {

const std::string kAssets = BA_TEST_ASSETS;

std::vector<std::string> listFiles(const std::string& dir, const std::string& suffix) {
    std::vector<std::string> out;
    DIR* d = opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string path = dir + "/" + name;
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            for (auto& p : listFiles(path, suffix)) out.push_back(p);
        } else if (name.size() > suffix.size() &&
                   name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            out.push_back(path);
        }
    }
    closedir(d);
    return out;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::set<std::string> allFrameNames() {
    std::set<std::string> names;
    for (const std::string& plist : listFiles(kAssets, ".plist")) {
        engine::PlistValue root;
        if (!engine::parsePlistFile(plist, root)) continue;
        for (const auto& kv : root["frames"].asDict()) names.insert(kv.first);
    }
    return names;
}

// "name.png" literals in the sources, with the file and line they come from.
struct Use {
    std::string name, where;
};

std::vector<Use> assetLiterals() {
    const std::regex literal("\"([A-Za-z0-9_/%.]+\\.(png|plist|ogg|mp3|ttf))\"");
    std::vector<Use> uses;
    for (const std::string& src : listFiles(std::string(BA_SOURCE_DIR) + "/Classes", ".cpp")) {
        std::ifstream in(src);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it)
                uses.push_back({(*it)[1].str(), src.substr(src.rfind('/') + 1) + ":" + std::to_string(n)});
        }
    }
    return uses;
}

// The first member of a numbered pattern; "" when the pattern takes a string.
std::string firstOf(const std::string& pattern) {
    if (pattern.find("%s") != std::string::npos) return "";
    std::string out = std::regex_replace(pattern, std::regex("%04d"), "0001");
    out = std::regex_replace(out, std::regex("%03d"), "001");
    out = std::regex_replace(out, std::regex("%02d"), "01");
    return std::regex_replace(out, std::regex("%d"), "1");
}

}  // namespace

TEST(CodeAssets, EveryNameTheGameUsesResolves) {
    if (!fileExists(kAssets + "/game/Game.plist")) GTEST_SKIP() << "no generated asset tree at " << kAssets;
    const std::set<std::string> frames = allFrameNames();
    const std::vector<Use> uses = assetLiterals();
    ASSERT_FALSE(uses.empty());
    int checked = 0;
    for (const Use& u : uses) {
        std::string name = u.name.find('%') == std::string::npos ? u.name : firstOf(u.name);
        if (name.empty()) continue;
        ++checked;
        const bool found = fileExists(kAssets + "/" + name) || frames.count(name) > 0;
        EXPECT_TRUE(found) << u.where << ": \"" << u.name << "\" is neither a file nor a sheet frame";
    }
    EXPECT_GT(checked, 20);
}
