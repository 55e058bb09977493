// Particle plists: whatever the file holds (numbers out of any range, an
// inline picture that is not base64, not gzip or not a PNG), the emitter is
// either refused or made, and then emits, moves and draws its particles for a
// second of frames without a fault, within its pool.
#include <string>
#include "EngineWorld.h"
#include "FuzzQuietLog.h"
#include "FuzzSupport.h"
#include "engine/FileUtils.h"
#include "engine/ParticleSystem.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {
std::string s_dir;
fuzz::EngineWorld* s_world = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    s_dir = fuzz::scratchDir("particle");
    FileUtils::getInstance()->setAssetRoot(s_dir);
    FileUtils::getInstance()->setWritablePath(s_dir);
    s_world = new fuzz::EngineWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string plist = s_dir + "effect.plist";
    fuzz::writeFile(plist, data, size);
    engine::srand(7);
    if (ParticleSystem* emitter = ParticleSystem::create(plist)) {
        emitter->retain();  // held here while frames run, whatever the scene does with it
        emitter->setPosition(270.f, 480.f);
        s_world->scene()->addChild(emitter);
        for (int i = 0; i < 60 && emitter->getParent(); ++i) {
            s_world->frames(1);
            FUZZ_CHECK(emitter->getParticleCount() <= emitter->getTotalParticles());
        }
        if (emitter->getParent()) emitter->removeFromParent();
        emitter->release();
        s_world->frames(1);
    }
    TextureCache::getInstance()->removeUnusedTextures();
    return 0;
}
