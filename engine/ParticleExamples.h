// Built-in emitter presets configured in code, for effects that need no plist.
#pragma once
#include "ParticleSystem.h"

namespace engine {

// A short radial burst: every particle leaves at once in a random direction and
// fades while it slows down. Callers usually override count, sizes, life, speed
// and colours, and set a texture.
class ParticleExplosion : public ParticleSystem {
public:
    static ParticleExplosion* create();
    static ParticleExplosion* createWithTotalParticles(unsigned int numberOfParticles);
    bool init() override { return initWithTotalParticles(700); }
    bool initWithTotalParticles(unsigned int numberOfParticles) override;

protected:
    ParticleExplosion() = default;
};

}  // namespace engine
