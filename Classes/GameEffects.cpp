// Sound effects behind the voice switch, and numbered-frame animations built
// from one logged frame look-up.
#include "GameEffects.h"
#include <cstdio>
#include <set>
#include <vector>
#include "GameGlobals.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

using namespace engine;

namespace {
// Effects pass one switch test, and animations are built in layers: animationFrame() finds one
// picture, frameAnimation() gathers a numbered run, and frameAnimate() and frameAnimateOrWait()
// turn it into an action. The set of names here is shared by all of them, so a missing frame is
// logged once however many animations ask for it.
std::set<std::string>& loggedFrames() {
    static std::set<std::string> s_names;
    return s_names;
}
}  // namespace

void playSound(const char* file) {
    if (g_bAllowedVoice) AudioEngine::getInstance()->playEffect(file);
}

Sprite* frameSprite(const char* name) { return Sprite::createWithSpriteFrameName(name); }

SpriteFrame* animationFrame(const std::string& name) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    if (SpriteFrame* frame = cache->findSpriteFrame(name)) return frame;
    // The logging look-up says which frame is missing; it is asked only once.
    if (loggedFrames().insert(name).second) cache->spriteFrameByName(name);
    return nullptr;
}

Animation* frameAnimation(const char* pattern, int first, int last, float delay) {
    std::vector<SpriteFrame*> frames;
    char name[128];
    // Both ends count, so first equal to last gives one frame and first above last gives none.
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        if (SpriteFrame* frame = animationFrame(name)) frames.push_back(frame);
    }
    // Callers must test for nullptr; frameAnimate() passes it on.
    if (frames.empty()) return nullptr;
    return Animation::createWithSpriteFrames(frames, delay);
}

Animate* frameAnimate(const char* pattern, int first, int last, float delay) {
    Animation* animation = frameAnimation(pattern, first, last, delay);
    return animation ? Animate::create(animation) : nullptr;
}

FiniteTimeAction* frameAnimateOrWait(const char* pattern, int first, int last, float delay) {
    if (Animate* animate = frameAnimate(pattern, first, last, delay)) return animate;
    // Frames 1 to 4 at 0.1 s wait 0.4 s. This happens only when all are missing; a partly complete
    // run plays shorter.
    return DelayTime::create((last - first + 1) * delay);
}

// Only the log is forgotten. A frame cached since then is found anyway, as the cache is asked
// first.
void resetAnimationFrameLog() { loggedFrames().clear(); }
