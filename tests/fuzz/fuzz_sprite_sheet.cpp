// Sprite-sheet plists: whatever the file holds, the frame cache reads it
// without a fault, keeps only frames that lie inside their sheet, and the
// sprites made of those frames draw; removing the sheet's frames leaves the
// cache as it was.
#include <string>
#include <vector>
#include "EngineWorld.h"
#include "FuzzQuietLog.h"
#include "FuzzSupport.h"
#include "engine/FileUtils.h"
#include "engine/Plist.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {
std::string s_dir;
fuzz::EngineWorld* s_world = nullptr;
Texture2D* s_sheet = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    s_dir = fuzz::scratchDir("sheet");
    FileUtils::getInstance()->setAssetRoot(s_dir);
    FileUtils::getInstance()->setWritablePath(s_dir);
    s_world = new fuzz::EngineWorld();
    // The size of the game's largest sheet.
    std::vector<uint8_t> rgba(1024 * 1024 * 4, 255);
    s_sheet = new Texture2D();
    FUZZ_CHECK(s_sheet->initWithRGBA(rgba.data(), 1024, 1024));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string plist = s_dir + "sheet.plist";
    fuzz::writeFile(plist, data, size);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    FUZZ_CHECK(cache->getFrameCount() == 0);

    cache->addSpriteFramesWithFile(plist, s_sheet);
    // The names the file gives its frames, read as the cache read them.
    PlistValue root;
    parsePlistString(std::string(reinterpret_cast<const char*>(data), size), root);
    std::vector<Sprite*> sprites;
    for (const auto& entry : root["frames"].asDict()) {
        SpriteFrame* frame = cache->findSpriteFrame(entry.first);
        if (!frame) continue;
        const Rect& r = frame->getRect();
        bool rotated = frame->isRotated();
        float w = rotated ? r.size.height : r.size.width, h = rotated ? r.size.width : r.size.height;
        FUZZ_CHECK(r.origin.x >= 0.f && r.origin.y >= 0.f && w > 0.f && h > 0.f);
        FUZZ_CHECK(r.origin.x + w <= 1024.5f && r.origin.y + h <= 1024.5f);
        if (sprites.size() < 32) {
            Sprite* sprite = Sprite::createWithSpriteFrame(frame);
            FUZZ_CHECK(sprite != nullptr);
            sprite->setPosition(270.f, 480.f);
            s_world->scene()->addChild(sprite);
            sprites.push_back(sprite);
        }
    }
    s_world->frames(1);
    for (Sprite* sprite : sprites) sprite->removeFromParent();
    cache->removeSpriteFramesFromFile(plist);
    FUZZ_CHECK(cache->getFrameCount() == 0);

    // The sheet named by the file's own metadata (looked up beside the plist).
    cache->addSpriteFramesWithFile(plist);
    cache->removeSpriteFramesFromFile(plist);
    FUZZ_CHECK(cache->getFrameCount() == 0);
    TextureCache::getInstance()->removeUnusedTextures();
    return 0;
}
