// Settings of the built-in emitter presets.
#include "ParticleExamples.h"
#include "Director.h"

namespace engine {

ParticleExplosion* ParticleExplosion::create() {
    return createWithTotalParticles(700);
}

ParticleExplosion* ParticleExplosion::createWithTotalParticles(unsigned int numberOfParticles) {
    ParticleExplosion* ps = new ParticleExplosion();
    if (ps->initWithTotalParticles(numberOfParticles)) {
        ps->autorelease();
        return ps;
    }
    delete ps;
    return nullptr;
}

bool ParticleExplosion::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    // A tenth of a second of emission at a rate that fills the whole pool in it:
    // at 60 fps the burst leaves within the first frames.
    m_fDuration = 0.1f;
    m_fEmissionRate = numberOfParticles / m_fDuration;
    m_eEmitterMode = Mode::GRAVITY;
    m_tGravity.gravity = Vec2(0.f, 0.f);
    m_tGravity.speed = 70.f;
    m_tGravity.speedVar = 40.f;
    m_tGravity.radialAccel = 0.f;
    m_tGravity.radialAccelVar = 0.f;
    m_tGravity.tangentialAccel = 0.f;
    m_tGravity.tangentialAccelVar = 0.f;
    m_fAngle = 90.f;
    m_fAngleVar = 360.f;

    Size win = Director::getInstance()->getWinSize();
    setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    m_obPosVar = Vec2();

    m_fLife = 5.f;
    m_fLifeVar = 2.f;
    m_fStartSize = 15.f;
    m_fStartSizeVar = 10.f;
    m_fEndSize = START_SIZE_EQUAL_TO_END_SIZE;
    m_tStartColor = Color4F(0.7f, 0.1f, 0.2f, 1.f);
    m_tStartColorVar = Color4F(0.5f, 0.5f, 0.5f, 0.f);
    m_tEndColor = Color4F(0.5f, 0.5f, 0.5f, 0.f);
    m_tEndColorVar = Color4F(0.5f, 0.5f, 0.5f, 0.f);
    setBlendAdditive(false);
    return true;
}

}  // namespace engine
