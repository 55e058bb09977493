// Sprite-sheet plists into named frames. Accepts the frame keys of both common
// layouts ("frame"/"offset"/"rotated"/"sourceSize" and "textureRect"/
// "spriteOffset"/"textureRotated"/"spriteSourceSize").
#include "SpriteFrameCache.h"
#include <cmath>
#include "FileUtils.h"
#include "Log.h"
#include "Plist.h"
#include "SpriteFrame.h"
#include "Texture2D.h"
#include "TextureCache.h"

namespace engine {

namespace {
// Reads sheet descriptions and keeps their pictures in a shared table, from which sprites fetch
// them by name. Loading resolves the texture first, then addFramesFromDict checks each entry and
// stores it through addSpriteFrame. One map holds a reference to each frame by name; a second
// lists the names that came from each plist, which both blocks repeated loading and lets a whole
// sheet be removed. Lookups return borrowed pointers, so a caller that keeps a frame beyond its
// removal must retain it.
SpriteFrameCache* g_pFrameCache = nullptr;

std::string directoryOf(const std::string& path) {
    // The slash is kept so that a file name can be appended directly: "ui/a.plist" gives "ui/",
    // and a bare file name gives an empty string.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withoutExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder, so "v1.2/sheet" is returned whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

// The sheet named by the metadata, relative to the plist's folder.
std::string textureNameFor(const PlistValue& root, const std::string& plist) {
    const PlistValue& meta = root["metadata"];
    std::string name = meta["realTextureFileName"].asString();
    if (name.empty()) name = meta["textureFileName"].asString();
    // With no name in the metadata, the sheet is taken to lie beside the plist under the same base
    // name: "ui/a.plist" gives "ui/a.png".
    if (name.empty()) return withoutExtension(plist) + ".png";
    if (name[0] == '/') return name;
    std::string candidate = directoryOf(plist) + name;
    if (FileUtils::getInstance()->isFileExist(candidate)) return candidate;
    // Some packers write the name relative to the asset root already.
    if (FileUtils::getInstance()->isFileExist(name)) return name;
    // Neither path exists, so the one beside the plist is returned and appears in the caller's log
    // line when loading fails.
    return candidate;
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_pFrameCache) g_pFrameCache = new SpriteFrameCache();
    return g_pFrameCache;
}

void SpriteFrameCache::destroyInstance() {
    // Dropping the instance's reference lets its destructor release the stored frames. A later
    // getInstance starts with an empty cache.
    if (g_pFrameCache) g_pFrameCache->release();
    g_pFrameCache = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // A plist is recorded only once its frames dictionary has been found, so a load that failed on
    // the file or the texture can be tried again.
    if (m_mapPlistFrames.count(plist)) return;
    PlistValue root;
    if (!parsePlistFile(plist, root)) {
        log("SpriteFrameCache: cannot load '%s'", plist.c_str());
        return;
    }
    std::string texName = textureNameFor(root, plist);
    Texture2D* tex = TextureCache::getInstance()->addImage(texName);
    if (!tex) {
        log("SpriteFrameCache: texture '%s' of '%s' not found", texName.c_str(), plist.c_str());
        return;
    }
    addFramesFromDict(root, tex, plist);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    // Without a texture the metadata decides which sheet to load; with one, the metadata is not
    // consulted.
    if (!texture) {
        addSpriteFramesWithFile(plist);
        return;
    }
    if (m_mapPlistFrames.count(plist)) return;
    PlistValue root;
    if (!parsePlistFile(plist, root)) {
        log("SpriteFrameCache: cannot load '%s'", plist.c_str());
        return;
    }
    addFramesFromDict(root, texture, plist);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    Texture2D* tex = TextureCache::getInstance()->addImage(textureFile);
    if (!tex) {
        log("SpriteFrameCache: texture '%s' of '%s' not found", textureFile.c_str(), plist.c_str());
        return;
    }
    addSpriteFramesWithFile(plist, tex);
}

void SpriteFrameCache::addFramesFromDict(const PlistValue& root, Texture2D* texture,
                                         const std::string& plistKey) {
    const PlistValue& frames = root["frames"];
    if (!frames.isDict()) {
        log("SpriteFrameCache: '%s' has no frames", plistKey.c_str());
        return;
    }
    // Creates the record that marks this plist as loaded, even if every frame below is skipped.
    std::vector<std::string>& names = m_mapPlistFrames[plistKey];
    const float texW = (float)texture->getPixelsWide(), texH = (float)texture->getPixelsHigh();
    for (const auto& entry : frames.asDict()) {
        const PlistValue& d = entry.second;
        // The key is tested per entry, so each frame picks its own set of names and one file may
        // mix both layouts.
        bool format3 = d.has("textureRect");
        Rect rect = rectFromString(d[format3 ? "textureRect" : "frame"].asString());
        bool rotated = d[format3 ? "textureRotated" : "rotated"].asBool(false);
        Vec2 offset = pointFromString(d[format3 ? "spriteOffset" : "offset"].asString());
        Size source = sizeFromString(d[format3 ? "spriteSourceSize" : "sourceSize"].asString());
        // Older lists give plain numbers instead of geometry strings.
        if (!d.has("frame") && !format3 && d.has("width")) {
            rect = Rect(d["x"].asFloat(), d["y"].asFloat(), d["width"].asFloat(), d["height"].asFloat());
            offset = Vec2(d["offsetX"].asFloat(), d["offsetY"].asFloat());
            source = Size(d["originalWidth"].asFloat(), d["originalHeight"].asFloat());
        }
        // The bounds test needs the size as stored. A rotated 60 x 20 picture takes 20 pixels
        // across, so at x = 85 in a sheet 100 wide it reaches 105 and is skipped. Half a pixel of
        // excess is tolerated.
        float sheetW = rotated ? rect.size.height : rect.size.width;
        float sheetH = rotated ? rect.size.width : rect.size.height;
        // Written so that a NaN ("-nan" in the text) fails every test: such a
        // frame would draw its sprites at no position at all.
        bool inside = rect.size.width > 0.f && rect.size.height > 0.f && rect.origin.x >= 0.f &&
                      rect.origin.y >= 0.f && rect.origin.x + sheetW <= texW + 0.5f &&
                      rect.origin.y + sheetH <= texH + 0.5f;
        // A missing or zero source size passes this test, because the frame then falls back to its
        // rectangle's size.
        if (!inside || !std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(source.width) ||
            !std::isfinite(source.height)) {
            log("SpriteFrameCache: frame '%s' of '%s' lies outside its sheet or is no number, skipped",
                entry.first.c_str(), plistKey.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, source);
        addSpriteFrame(frame, entry.first);
        names.push_back(entry.first);
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retaining first matters when the same frame is added again under its name: the release below
    // would otherwise drop what might be its last reference.
    frame->retain();
    auto it = m_mapFrames.find(name);
    if (it != m_mapFrames.end()) {
        // A duplicate name replaces the stored frame. Sprites that already show the old one hold
        // their own reference and are unaffected.
        it->second->release();
        it->second = frame;
    } else {
        m_mapFrames[name] = frame;
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = m_mapPlistFrames.find(plist);
    if (it == m_mapPlistFrames.end()) return;
    for (const std::string& name : it->second) removeSpriteFrameByName(name);
    m_mapPlistFrames.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = m_mapFrames.find(name);
    if (it == m_mapFrames.end()) return;
    // Gives up only the cache's reference; a frame still retained elsewhere lives on but can no
    // longer be found by name.
    it->second->release();
    m_mapFrames.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& kv : m_mapFrames) kv.second->release();
    m_mapFrames.clear();
    // The plist records go too, so the same files can be loaded again afterwards.
    m_mapPlistFrames.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = m_mapFrames.begin(); it != m_mapFrames.end();) {
        // A count of one means that only the cache still holds the frame.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            // Erasing invalidates the current iterator, so the loop continues from the one that
            // erase returns.
            it = m_mapFrames.erase(it);
        } else {
            ++it;
        }
    }
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = m_mapFrames.find(name);
    return it == m_mapFrames.end() ? nullptr : it->second;
}

// The lookup that logs a miss; findSpriteFrame does the same silently, for callers that expect a
// name may be absent.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    SpriteFrame* f = findSpriteFrame(name);
    if (!f) log("SpriteFrameCache: frame '%s' not found", name.c_str());
    return f;
}

}  // namespace engine
