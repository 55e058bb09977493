// The engine's one reset point: every singleton and file-level state, in the
// order in which later ones no longer need earlier ones.
#include "EngineReset.h"
#include "Animation.h"
#include "Audio.h"
#include "Director.h"
#include "FileUtils.h"
#include "KeptCopies.h"
#include "LabelTTF.h"
#include "NotificationCenter.h"
#include "Random.h"
#include "Ref.h"
#include "SpriteFrameCache.h"
#include "TextureCache.h"
#include "UserDefault.h"
#include "render/GLResources.h"
#include "render/Renderer.h"

namespace engine {

namespace {
void drainPool() {
    // Destructors may autorelease more objects; drain until nothing is left.
    for (int i = 0; i < 16 && AutoreleasePool::getInstance()->size() > 0; ++i)
        AutoreleasePool::getInstance()->clear();
}
}  // namespace

void resetEngine() {
    // Scenes first: they hold the sprites that hold frames and textures.
    Director::purge();
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();  // also stops its loader thread
    drainPool();
    NotificationCenter::purge();
    AudioEngine::end();
    // The settings store reads its file through the file utilities: before them.
    UserDefault::purge();
    FileUtils::destroyInstance();
    LabelTTF::purgeFontCache();
    resetKeptFiles();
    Renderer::resetInstance();
    setGLContextAvailable(false);
    resetRandom();
    drainPool();
}

}  // namespace engine
