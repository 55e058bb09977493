// The generated art tree: every atlas within 2048 × 2048, every plist well formed with its
// frames inside the texture, every name the game asks for present, glyph sheets at their sizes.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Walks the generated art tree, turns each sheet's plist into a Sheet with its frame rectangles,
// texture size and list of problems, and holds these against size limits and a list of required
// names. Reading a sheet records faults instead of asserting, so one run reports the faults of
// many sheets and frames together. Picture sizes come from the PNG header alone, and no pixels are
// decoded. Tests on the fixture are skipped when the main game sheet is absent.
const fs::path kAssets = BA_TEST_ASSETS;

struct PngSize {
    int w = 0, h = 0;
};

// Reads the size from the PNG header; {0, 0} when the file is not a PNG.
PngSize pngSize(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    unsigned char b[24] = {};
    f.read(reinterpret_cast<char*>(b), 24);
    // 24 bytes reach just past the height: 8 of signature, 8 of chunk length and type, then width
    // at 16 and height at 20. A missing or shorter file leaves the stream failed and ends here
    // too.
    if (!f || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return {};
    // PNG stores numbers with the high byte first: 00 00 08 00 is 2048.
    auto be = [&](int o) { return (b[o] << 24) | (b[o + 1] << 16) | (b[o + 2] << 8) | b[o + 3]; };
    return {be(16), be(20)};
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

bool parseRect(const std::string& s, Rect& r) {
    return std::sscanf(s.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) == 4;
}

// Value element following <key>name</key> inside a plist dict.
TiXmlElement* dictValue(TiXmlElement* dict, const std::string& name) {
    // A plist dict is a flat run of keys and values, so a value is the element right after its
    // key. A null dict gives null, which lets a failed lookup be passed straight into the next
    // one.
    for (TiXmlElement* e = dict ? dict->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        if (std::string(e->Value()) == "key" && e->GetText() && name == e->GetText()) return e->NextSiblingElement();
    }
    return nullptr;
}

// A missing or empty element becomes an empty string, so a failed lookup shows up as a failed
// parse or comparison instead of a null access.
std::string text(TiXmlElement* e) { return e && e->GetText() ? e->GetText() : ""; }

struct Sheet {
    std::string plist;  // relative to the asset root
    std::string texture;
    PngSize size;
    // Width and height are as the plist gives them, before any rotation, so for a rotated frame
    // they are not the area covered in the texture.
    std::map<std::string, Rect> frames;
    std::vector<std::string> problems;
};

Sheet readSheet(const fs::path& plist) {
    Sheet s;
    s.plist = fs::relative(plist, kAssets).string();
    TiXmlDocument doc(plist.c_str());
    if (!doc.LoadFile()) {
        s.problems.push_back("does not parse");
        return s;
    }
    TiXmlElement* root = doc.RootElement() ? doc.RootElement()->FirstChildElement("dict") : nullptr;
    TiXmlElement* frames = dictValue(root, "frames");
    TiXmlElement* meta = dictValue(root, "metadata");
    if (!frames || !meta) {
        s.problems.push_back("no frames or metadata");
        return s;
    }
    // The texture is named relative to the plist's own folder. If it can't be read, its size stays
    // 0 by 0 and the size comparison below reports it.
    s.texture = (plist.parent_path() / text(dictValue(meta, "textureFileName"))).string();
    s.size = pngSize(s.texture);
    int mw = 0, mh = 0;
    if (std::sscanf(text(dictValue(meta, "size")).c_str(), "{%d,%d}", &mw, &mh) != 2 || mw != s.size.w ||
        mh != s.size.h)
        s.problems.push_back("metadata size differs from the texture " + s.texture);
    for (TiXmlElement* k = frames->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        std::string name = text(k);
        TiXmlElement* d = k->NextSiblingElement();
        Rect r;
        if (!d || !parseRect(text(dictValue(d, "frame")), r)) {
            s.problems.push_back(name + ": no frame rectangle");
            continue;
        }
        // A plist boolean is an element named true or false with no text, so the element's name is
        // compared here.
        bool rotated = dictValue(d, "rotated") && std::string(dictValue(d, "rotated")->Value()) == "true";
        // A rotated frame lies on its side, so its sides swap: one of 30 by 60 at x = 2000 would
        // reach 2060 and fall outside a texture 2048 wide, though it would fit upright.
        int w = rotated ? r.h : r.w, h = rotated ? r.w : r.h;
        if (r.x < 0 || r.y < 0 || r.x + w > s.size.w || r.y + h > s.size.h || w <= 0 || h <= 0)
            s.problems.push_back(name + ": rectangle outside the texture");
        // The first rectangle under a name is kept; a repeat is only reported.
        if (!s.frames.emplace(name, r).second) s.problems.push_back(name + ": listed twice");
    }
    return s;
}

std::vector<Sheet> allSheets() {
    std::vector<Sheet> out;
    // The directory iterator throws on a missing folder, so an absent tree gives an empty list
    // instead.
    if (!fs::exists(kAssets)) return out;
    for (const auto& e : fs::recursive_directory_iterator(kAssets)) {
        // Particle definitions are plists as well, but they hold emitter settings and would be
        // reported as sheets without frames. They have a test of their own below.
        if (e.path().extension() != ".plist" || e.path().parent_path().filename() == "ParticleEffects") continue;
        out.push_back(readSheet(e.path()));
    }
    return out;
}

struct Required {
    std::vector<std::string> frames, files;
    struct Glyphs {
        std::string path;
        // Size of one glyph and how many stand side by side: 20, 30 and 10 call for a picture 200
        // wide and 30 high.
        int w, h, n;
    };
    std::vector<Glyphs> glyphs;
};

Required readRequired() {
    Required r;
    std::ifstream f(fs::path(BA_SOURCE_DIR) / "tests/content/required_assets.txt");
    std::string line;
    // Each line holds a kind and a name, with three numbers more for glyphs. Lines of another kind
    // are passed over, and a missing file gives empty lists, which the count check in
    // EveryRequiredNameResolves catches.
    while (std::getline(f, line)) {
        std::istringstream in(line);
        std::string kind, name;
        in >> kind >> name;
        if (kind == "frame") r.frames.push_back(name);
        else if (kind == "file") r.files.push_back(name);
        else if (kind == "glyphs") {
            Required::Glyphs g{name, 0, 0, 0};
            in >> g.w >> g.h >> g.n;
            r.glyphs.push_back(g);
        }
    }
    return r;
}

class ArtAssets : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kAssets / "game/Game.plist")) GTEST_SKIP() << "no generated art in " << kAssets;
    }
};

TEST_F(ArtAssets, EverySheetIsWellFormedAndFitsOneTexture) {
    std::vector<Sheet> sheets = allSheets();
    // Without a minimum, the loop would pass on an empty list.
    ASSERT_GE(sheets.size(), 16u);
    for (const Sheet& s : sheets) {
        for (const auto& p : s.problems) ADD_FAILURE() << s.plist << ": " << p;
        EXPECT_GT(s.size.w, 0) << s.plist << ": texture missing or not a PNG";
        EXPECT_LE(s.size.w, 2048) << s.plist;
        EXPECT_LE(s.size.h, 2048) << s.plist;
        EXPECT_FALSE(s.frames.empty()) << s.plist;
    }
}

TEST_F(ArtAssets, FrameNamesAreUniqueAcrossSheets) {
    // The frame cache is flat: a name in two sheets would show whichever loaded last.
    std::map<std::string, std::string> owner;
    for (const Sheet& s : allSheets())
        for (const auto& f : s.frames) {
            // A failed emplace leaves the first owner in place, so the message can name both
            // sheets.
            auto it = owner.emplace(f.first, s.plist);
            EXPECT_TRUE(it.second) << f.first << " is in " << it.first->second << " and " << s.plist;
        }
}

TEST_F(ArtAssets, EveryRequiredNameResolves) {
    Required req = readRequired();
    ASSERT_GT(req.frames.size(), 400u) << "required_assets.txt missing or truncated";
    std::set<std::string> frames;
    for (const Sheet& s : allSheets()) {
        // the logo sheet is released when the logo scene ends, so it serves nothing later
        if (s.plist == "source/logo.plist") continue;
        for (const auto& f : s.frames) frames.insert(f.first);
    }
    for (const auto& f : req.frames) EXPECT_TRUE(frames.count(f)) << "frame " << f;
    for (const auto& f : req.files) EXPECT_TRUE(fs::is_regular_file(kAssets / f)) << "file " << f;
    for (const auto& g : req.glyphs) {
        PngSize sz = pngSize(kAssets / g.path);
        EXPECT_EQ(sz.w, g.w * g.n) << g.path;
        EXPECT_EQ(sz.h, g.h) << g.path;
    }
}

TEST_F(ArtAssets, DigitPicturesShareOneGlyphSize) {
    // Number lays characters out at the width of the key's "0" picture.
    for (const char* key : {"source/g", "source/w"}) {
        PngSize zero = pngSize(kAssets / (std::string(key) + "0.png"));
        // This has to come before the comparisons: if a whole set were missing, every picture
        // would measure 0 by 0 and they would all agree.
        ASSERT_GT(zero.w, 0) << key;
        for (const char* ch : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "p"}) {
            PngSize sz = pngSize(kAssets / (std::string(key) + ch + ".png"));
            EXPECT_EQ(sz.w, zero.w) << key << ch;
            EXPECT_EQ(sz.h, zero.h) << key << ch;
        }
    }
}

TEST_F(ArtAssets, ParticleDefinitionsParseAndNameAnExistingTexture) {
    for (const char* name : {"bubble_burst", "stars", "starline", "bomb"}) {
        fs::path p = kAssets / "ParticleEffects" / (std::string(name) + ".plist");
        TiXmlDocument doc(p.c_str());
        ASSERT_TRUE(doc.LoadFile()) << p;
        TiXmlElement* dict = doc.RootElement() ? doc.RootElement()->FirstChildElement("dict") : nullptr;
        for (const char* key : {"maxParticles", "duration", "emitterType", "particleLifespan", "startParticleSize",
                                "startColorAlpha", "blendFuncSource", "blendFuncDestination", "textureFileName"})
            EXPECT_NE(dictValue(dict, key), nullptr) << p << " lacks " << key;
        std::string tex = text(dictValue(dict, "textureFileName"));
        EXPECT_GT(pngSize(p.parent_path() / tex).w, 0) << p << " texture " << tex;
        // atoi gives 0 for missing or non-numeric text, so those fail here along with a real zero.
        EXPECT_GT(std::atoi(text(dictValue(dict, "maxParticles")).c_str()), 0) << p;
    }
}

}  // namespace
