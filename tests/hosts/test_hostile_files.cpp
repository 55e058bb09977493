// The real executable over a table of hostile and damaged files, in the
// player's directory and among the assets: each run goes from the logo through
// the title, story and level selection into a level and shoots, and must end
// normally (under the sanitizer build: without a report), keep every damaged
// saved file (as it was, or set aside under a name of its own) and, for a
// saved file it could not read, tell the player on the title.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "HostTestUtil.h"
#include "SelectionRules.h"
#include "support/UnreadableFile.h"

namespace {

using Result = CommandResult;

Result run(const std::string& args) { return runGame(args); }

std::string repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

// Nested far deeper than any parser's stack takes.
std::string deepXml(const std::string& root) { return "<?xml version=\"1.0\" ?>\n<" + root + ">" + repeated("<a>", 100000); }

std::string readPrefix(const std::string& path, size_t bytes) { return readText(path).substr(0, bytes); }

// What one case damages: a saved file (`saved`) or an asset (path below the asset tree).
struct Case {
    std::string what, file;
    bool saved;
    std::function<std::string()> bytes;
    bool unreadable = false;  // the file keeps good bytes but cannot be opened
};

std::string asset(const std::string& name) { return std::string(BA_TEST_ASSETS) + "/" + name; }

std::vector<Case> cases() {
    const std::string png = readText(asset("game/Game.png")), font = readText(asset("fonts/DefaultFont.ttf"));
    const std::string plist = readText(asset("game/Game.plist"));
    std::vector<Case> c;
    for (const char* name : {"levelConfig.xml", "storyConfig.xml", "UserDefault.xml"}) {
        c.push_back({"garbage", name, true, [] { return std::string("\x89PNG\r\n\x1a\n garbage \x01\x02", 19); }});
        c.push_back({"empty", name, true, [] { return std::string(); }});
        c.push_back({"cut short", name, true, [name] { return readPrefix(asset(name), 100); }});
        c.push_back({"nested 100000 deep", name, true, [] { return deepXml("r"); }});
        c.push_back({"cannot be opened", name, true, [name] { return readText(asset(name)); }, true});
    }
    c.push_back({"not a database", "UserData.db", true, [] { return std::string(4096, 'x'); }});
    c.push_back({"empty", "UserData.db", true, [] { return std::string(); }});
    c.push_back({"a database header only", "UserData.db", true, [] { return std::string("SQLite format 3\0", 16) + std::string(84, '\xff'); }});
    c.push_back({"decoded level: garbage", "Forest_1.xml", true, [] { return std::string("<Level><SpriteNode><Row>9999999999"); }});
    c.push_back({"decoded level: nested 100000 deep", "Forest_1.xml", true, [] { return deepXml("Level"); }});
    c.push_back({"decoded level: numbers out of range", "Forest_1.xml", true, [] {
        return std::string("<Level><MinCol>-99999</MinCol><MaxCol>2147483647</MaxCol><SpriteNode><Row>-5</Row><Col>99</Col>"
                           "<Flags><Flag>77</Flag></Flags></SpriteNode></Level>");
    }});
    c.push_back({"level asset: not base64", "LevelData/Forest/Forest_1.xml", false, [] { return std::string(5000, '!'); }});
    c.push_back({"level asset: nested 100000 deep", "LevelData/Forest/Forest_1.xml", false, [] { return deepXml("Level"); }});
    c.push_back({"sheet picture: cut to 1 KiB", "game/Game.png", false, [png] { return png.substr(0, 1024); }});
    c.push_back({"sheet picture: garbage", "game/Game.png", false, [] { return std::string(70000, '\x7f'); }});
    c.push_back({"sheet list: nested 100000 deep", "game/Game.plist", false, [] { return deepXml("plist"); }});
    c.push_back({"sheet list: cut in half", "game/Game.plist", false, [plist] { return plist.substr(0, plist.size() / 2); }});
    c.push_back({"font: cut to 1 KiB", "fonts/DefaultFont.ttf", false, [font] { return font.substr(0, 1024); }});
    c.push_back({"font: zeroed after its header", "fonts/DefaultFont.ttf", false,
                 [font] { return font.substr(0, 12) + std::string(font.size() - 12, '\0'); }});
    c.push_back({"particles: nested 100000 deep", "ParticleEffects/bubble_burst.plist", false, [] { return deepXml("plist"); }});
    return c;
}

// An asset tree that is the real one but for `file`: every other entry is a
// link into the real tree.
void overlayAssets(const std::string& root, const std::string& file, const std::string& bytes) {
    std::string real = BA_TEST_ASSETS, here = root, rest = file;
    mkdir(here.c_str(), 0755);
    for (;;) {
        size_t slash = rest.find('/');
        std::string head = rest.substr(0, slash);
        for (const std::string& name : listDir(real))
            if (name != head) symlink((real + "/" + name).c_str(), (here + "/" + name).c_str());
        if (slash == std::string::npos) break;
        real += "/" + head;
        here += "/" + head;
        mkdir(here.c_str(), 0755);
        rest = rest.substr(slash + 1);
    }
    writeText(here + "/" + rest, bytes);
}

// From the logo into level 1 of the first story and a few shots.
std::string playScript() {
    std::string s;
    auto tap = [&s](int frame, int x, int y) {
        s += std::to_string(frame) + " down " + std::to_string(x) + " " + std::to_string(y) + "\n" +
             std::to_string(frame + 1) + " up " + std::to_string(x) + " " + std::to_string(y) + "\n";
    };
    tap(400, 460, 70);  // the reward board's back button
    tap(440, 402, 521);  // start
    tap(530, 270, 507);  // the first story
    selection::SelPoint level = selection::levelButtonPosition(0);
    tap(620, static_cast<int>(level.x), static_cast<int>(level.y));  // level 1
    for (int f = 900; f <= 1100; f += 100) tap(f, 270, 900);
    return s;
}

class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(binary().c_str(), X_OK) != 0) GTEST_SKIP() << binary() << " is not built";
    }
    TempDir dir;
};

TEST_F(HostileFiles, EveryRunEndsNormallyAndKeepsWhatItCouldNotRead) {
    writeText(dir / "play.txt", playScript());
    int n = 0;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.file + ": " + c.what);
        const std::string data = dir / ("data" + std::to_string(n)), assets = dir / ("assets" + std::to_string(n));
        ++n;
        mkdir(data.c_str(), 0777);
        std::string bytes = c.bytes();
        std::string assetArg = BA_TEST_ASSETS;
        if (c.saved) {
            writeText(data + "/" + c.file, bytes);
        } else {
            overlayAssets(assets, c.file, bytes);
            assetArg = assets;
        }
        std::string args = "--headless --frames 1250 --clock 1700000000 --no-audio --assets '" + assetArg +
                           "' --data-dir '" + data + "/' --input '" + dir / "play.txt" + "'";
        Result r;
        if (c.unreadable) {
            chmod(dir.path().c_str(), 0777);
            chmod((dir / "play.txt").c_str(), 0644);
            UnreadableFile locked({data + "/" + c.file}, data, UnreadableFile::CHILD_PROCESS);
            r = run(args);
        } else {
            r = run(args);
        }
        EXPECT_EQ(r.code, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
        EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
        // A decoded level is made again from the assets: only the player's own files are kept.
        // An empty file holds nothing to lose (an empty database is simply a new one).
        if (!c.saved || c.file.rfind("Forest_", 0) == 0 || bytes.empty()) continue;
        // The damaged bytes are still there: in place, or kept under a name of their own.
        bool inPlace = readText(data + "/" + c.file) == bytes, setAside = false;
        for (const std::string& name : listDir(data))
            if (name.rfind(c.file + ".broken-", 0) == 0 && readText(data + "/" + name) == bytes) setAside = true;
        EXPECT_TRUE(inPlace || setAside) << "the damaged " << c.file << " is gone";
        if (setAside) {
            EXPECT_NE(r.output.find("the player was told"), std::string::npos) << "no word on the title";
        }
    }
}

}  // namespace
