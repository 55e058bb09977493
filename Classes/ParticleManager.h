// Hands out ready-configured particle effects by kind; every effect removes
// itself from its parent once it has finished and its particles have died.
#pragma once

namespace engine { class ParticleSystem; }

enum ParticleType {
    PARTICLE_NONE = 0,
    PARTICLE_BURST = 1,
    PARTICLE_BUBBLE_BURST = 2,
    PARTICLE_STARS = 3,
    PARTICLE_ICE_BREAK = 4,
    PARTICLE_METEOR = 5,
    PARTICLE_SMOKE = 6,
    PARTICLE_STARLINE = 7,
    PARTICLE_SPARKLE = 8,
    PARTICLE_STAR_SPARK = 9,
};

class ParticleManager {
public:
    static ParticleManager* shareParticleManager();
    // Drops the factory; the next shareParticleManager() makes a fresh one.
    static void destroyInstance();
    // A new autoreleased effect, or nullptr for 0 and for any kind above 9.
    engine::ParticleSystem* particleWithType(ParticleType type);
    engine::ParticleSystem* particleWithType(int type) { return particleWithType((ParticleType)type); }

private:
    ParticleManager() = default;
};
