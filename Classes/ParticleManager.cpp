// The particle kinds the game asks for, each a plist or the explosion preset
// with a few settings laid on top.
#include "ParticleManager.h"
#include "engine/ParticleExamples.h"
#include "engine/ParticleSystem.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {

// Builds particle effects by kind and marks each to remove itself when done. particleWithType
// picks a builder; four of them start from fromPlist, which gives nullptr when the system can't be
// created and leaves the texture alone when the picture doesn't load, while iceBreak starts from
// the explosion preset. The builders' setters run after the plist or preset is in place, so they
// override its values and leave the others as they were.
ParticleSystem* fromPlist(const char* plist, const char* texture) {
    ParticleSystem* system = ParticleSystem::create(plist);
    if (!system) return nullptr;
    if (Texture2D* tex = TextureCache::getInstance()->addImage(texture)) system->setTexture(tex);
    return system;
}

ParticleSystem* bubbleBurst() {
    ParticleSystem* p = fromPlist("ParticleEffects/bubble_burst.plist", "ParticleEffects/bubble_burst.png");
    if (!p) return nullptr;
    p->setBlendAdditive(true);
    // Emission lasts a twentieth of a second and a particle about half a second, so the burst is
    // over after roughly 0.55 seconds, before any variance from the plist.
    p->setDuration(0.05f);
    p->setLife(0.5f);
    return p;
}

ParticleSystem* stars() {
    ParticleSystem* p = fromPlist("ParticleEffects/stars.plist", "ParticleEffects/stars.png");
    if (!p) return nullptr;
    p->setBlendAdditive(true);
    p->setDuration(0.5f);
    p->setLife(1.f);
    return p;
}

ParticleSystem* iceBreak() {
    ParticleSystem* p = ParticleExplosion::create();
    if (!p) return nullptr;
    if (Texture2D* tex = TextureCache::getInstance()->addImage("ParticleEffects/ice_break.png")) p->setTexture(tex);
    const Color4F ice(0.6f, 1.f, 1.f, 0.7f);
    p->setTotalParticles(10);
    p->setStartSize(10.f);
    p->setEndSize(30.f);
    p->setLife(0.3f);
    p->setLifeVar(0.1f);
    p->setStartColor(ice);
    p->setSpeed(200.f);
    p->setEndColor(ice);
    // Start and end share one colour and both variances are zero, so the particles keep exactly
    // this tint while they live.
    p->setStartColorVar(Color4F(0.f, 0.f, 0.f, 0.f));
    p->setEndColorVar(Color4F(0.f, 0.f, 0.f, 0.f));
    return p;
}

ParticleSystem* starLine() {
    ParticleSystem* p = fromPlist("ParticleEffects/starline.plist", "ParticleEffects/starline.png");
    if (!p) return nullptr;
    // Duration and life stay as the plist has them.
    p->setBlendAdditive(true);
    return p;
}

// Shares its plist and picture with stars(), but fixes the tint and the particle count and leaves
// the duration to the plist.
ParticleSystem* starSpark() {
    ParticleSystem* p = fromPlist("ParticleEffects/stars.plist", "ParticleEffects/stars.png");
    if (!p) return nullptr;
    const Color4F gold(1.f, 1.f, 0.2f, 0.7f);
    p->setBlendAdditive(true);
    p->setTotalParticles(10);
    p->setLife(0.7f);
    p->setLifeVar(0.1f);
    p->setStartColor(gold);
    p->setSpeed(50.f);
    p->setEndColor(gold);
    p->setStartColorVar(Color4F(0.f, 0.f, 0.f, 0.f));
    p->setEndColorVar(Color4F(0.f, 0.f, 0.f, 0.f));
    return p;
}

}  // namespace

namespace {
ParticleManager* s_pParticleManager = nullptr;  // made on first use, dropped by the game's reset
}  // namespace

ParticleManager* ParticleManager::shareParticleManager() {
    if (!s_pParticleManager) s_pParticleManager = new ParticleManager();
    return s_pParticleManager;
}

void ParticleManager::destroyInstance() {
    delete s_pParticleManager;
    // Cleared so that the next shareParticleManager() doesn't hand out the deleted object.
    s_pParticleManager = nullptr;
}

ParticleSystem* ParticleManager::particleWithType(ParticleType type) {
    ParticleSystem* p = nullptr;
    switch (type) {
        case PARTICLE_BUBBLE_BURST: p = bubbleBurst(); break;
        case PARTICLE_STARS: p = stars(); break;
        case PARTICLE_ICE_BREAK: p = iceBreak(); break;
        case PARTICLE_STARLINE: p = starLine(); break;
        case PARTICLE_STAR_SPARK: p = starSpark(); break;
        default: return nullptr;  // 0, the kinds nobody asks for (1, 5, 6, 8) and anything above 9
    }
    // Set here for every kind, so a new builder needn't do it. A builder's nullptr is passed on,
    // so callers have to check.
    if (p) p->setAutoRemoveOnFinish(true);
    return p;
}
