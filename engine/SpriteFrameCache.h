// Sprite frames by name, read from texture-atlas plists (frame rectangle, offset,
// rotated flag, source size; the sheet's file name in the metadata).
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Ref.h"

namespace engine {

class SpriteFrame;
class Texture2D;
class PlistValue;

class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* getInstance();
    static SpriteFrameCache* sharedSpriteFrameCache() { return getInstance(); }
    static void destroyInstance();

    // The texture comes from the plist's metadata ("realTextureFileName", then
    // "textureFileName", relative to the plist), else the plist name with ".png".
    // A missing plist or texture logs and adds nothing. Loading a plist twice is a no-op.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Frames already known by name are replaced.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();

    // nullptr + log "SpriteFrameCache: frame '<name>' not found" when missing.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    SpriteFrame* getSpriteFrameByName(const std::string& name) const { return spriteFrameByName(name); }
    // Lookup without the log line, for code that probes optional frames.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    size_t getFrameCount() const { return m_mapFrames.size(); }

    ~SpriteFrameCache() override;

private:
    SpriteFrameCache() = default;
    void addFramesFromDict(const PlistValue& root, Texture2D* texture, const std::string& plistKey);

    std::map<std::string, SpriteFrame*> m_mapFrames;                // retained
    std::map<std::string, std::vector<std::string>> m_mapPlistFrames;  // plist -> frame names
};

}  // namespace engine
