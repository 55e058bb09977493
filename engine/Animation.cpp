// Frame animations and the shared cache of named ones.
#include "Animation.h"
#include "Log.h"
#include "SpriteFrame.h"
#include "Texture2D.h"
#include "TextureCache.h"

namespace engine {

// Builds animations from ready frames, image files or textures, and keeps finished ones under
// names. Every route into an Animation ends in addSpriteFrame, which takes one reference per
// stored frame for the destructor to give back. The cache likewise holds one reference per name,
// and is made on first use.
Animation* Animation::create() { return createWithSpriteFrames({}, 0.f, 1); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned int loops) {
    auto* a = new Animation();
    if (a->initWithSpriteFrames(frames, delayPerUnit, loops)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool Animation::initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                     unsigned int loops) {
    for (SpriteFrame* f : frames) addSpriteFrame(f);
    // With 4 frames at 0.25 s getDuration() gives 1 s for a pass; null frames were skipped above
    // and add no time.
    m_fDelayPerUnit = delayPerUnit;
    m_uLoops = loops;
    return true;
}

Animation::~Animation() {
    for (SpriteFrame* f : m_vFrames) f->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    m_vFrames.push_back(frame);
}

void Animation::addSpriteFrameWithFileName(const std::string& file) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) {
        log("Animation: image '%s' missing, frame skipped", file.c_str());
        return;
    }
    addSpriteFrameWithTexture(tex, Rect(0, 0, (float)tex->getPixelsWide(), (float)tex->getPixelsHigh()));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// ---- cache -----------------------------------------------------------------

namespace {
AnimationCache* g_pAnimationCache = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!g_pAnimationCache) g_pAnimationCache = new AnimationCache();
    return g_pAnimationCache;
}

void AnimationCache::destroyInstance() {
    // Pointers got from getInstance() are dead after this; the next call to it builds a new, empty
    // cache.
    delete g_pAnimationCache;
    g_pAnimationCache = nullptr;
}

AnimationCache::~AnimationCache() {
    for (auto& kv : m_mapAnimations) kv.second->release();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) return;
    // Retain comes first: if this same animation already sits under the name with the cache as its
    // sole owner, the count goes 1, 2, 1 instead of reaching 0 in the removal.
    animation->retain();
    removeAnimationByName(name);
    m_mapAnimations[name] = animation;
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    auto it = m_mapAnimations.find(name);
    if (it == m_mapAnimations.end()) return;
    it->second->release();
    m_mapAnimations.erase(it);
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = m_mapAnimations.find(name);
    if (it == m_mapAnimations.end()) {
        log("AnimationCache: animation '%s' not found", name.c_str());
        return nullptr;
    }
    // Not retained for the caller, who must do so to keep it past the removal or replacement of
    // the name.
    return it->second;
}

}  // namespace engine
