// Particle emitter simulation and drawing. Plist loading and textures live in
// ParticleSystemLoad.cpp.
#include "ParticleSystem.h"
#include <algorithm>
#include <cmath>
#include "Random.h"
#include "Texture2D.h"
#include "render/Renderer.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

// Rounds to nearest after clamping: 0.5 gives 128, and a value that drifted past 0 or 1 in
// stepParticle() cannot wrap round in the byte.
uint8_t toByte(float v) { return (uint8_t)std::lround(clamp01(v) * 255.f); }

// One random offset per property, so that a seeded run is reproducible.
float varied(float base, float var) { return var == 0.f ? base : base + var * randomMinus1To1(); }

}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() { ENGINE_SAFE_RELEASE(m_pTexture); }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* ps = new ParticleSystem();
    if (ps->initWithFile(plistFile)) {
        ps->autorelease();
        return ps;
    }
    delete ps;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned int numberOfParticles) {
    ParticleSystem* ps = new ParticleSystem();
    if (ps->initWithTotalParticles(numberOfParticles)) {
        ps->autorelease();
        return ps;
    }
    delete ps;
    return nullptr;
}

bool ParticleSystem::init() { return initWithTotalParticles(150); }

// Resets the pool, the clocks, the blend function and the two modes, but leaves duration, life,
// sizes, colours, speeds and emission rate alone. Presets and the plist loader therefore call it
// first and apply their settings afterwards; a later call would undo the blend and mode they
// chose.
bool ParticleSystem::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!Node::init()) return false;
    m_uTotalParticles = numberOfParticles;
    m_vParticles.assign(numberOfParticles, Particle());
    m_uParticleCount = 0;
    m_bIsActive = true;
    m_fElapsed = 0.f;
    m_fEmitCounter = 0.f;
    m_tBlendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    m_ePositionType = PositionType::FREE;
    m_eEmitterMode = Mode::GRAVITY;
    m_bIsAutoRemoveOnFinish = false;
    if (!m_pTexture) setTexture(nullptr);  // the soft dot until a real texture arrives
    // The emitter is a point: nothing to anchor.
    ignoreAnchorPointForPosition(true);
    return true;
}

// The simulation runs only while the emitter is in a running scene; a node
// removed and re-added picks up where it was.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Shrinking drops the living particles at the end of the array, since the count must not exceed
// the slots left. Growing keeps the living ones and adds free slots behind them.
void ParticleSystem::setTotalParticles(unsigned int n) {
    if (n < m_uParticleCount) m_uParticleCount = n;
    m_vParticles.resize(n);
    m_uTotalParticles = n;
}

void ParticleSystem::setBlendAdditive(bool additive) {
    m_tBlendFunc = additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

bool ParticleSystem::isBlendAdditive() const { return m_tBlendFunc == BlendFunc::ADDITIVE; }

void ParticleSystem::stopSystem() {
    m_bIsActive = false;
    m_fElapsed = m_fDuration;
    m_fEmitCounter = 0.f;
}

// Only the count goes to zero; old values stay in their slots until initParticle() overwrites
// them.
void ParticleSystem::resetSystem() {
    m_bIsActive = true;
    m_fElapsed = 0.f;
    m_fEmitCounter = 0.f;
    m_uParticleCount = 0;
}

// FREE particles remember the emitter in world space, RELATIVE ones in the
// parent's space; GROUPED ones need nothing.
Vec2 ParticleSystem::emitterOrigin() const {
    switch (m_ePositionType) {
        case PositionType::FREE: return nodeToWorldTransform().apply(Vec2());
        case PositionType::RELATIVE: return m_obPosition;
        case PositionType::GROUPED: break;
    }
    return Vec2();
}

// The slot just past the living particles is the next free one, so a birth needs no search.
bool ParticleSystem::addParticle() {
    if (m_uParticleCount >= m_uTotalParticles) return false;
    initParticle(m_vParticles[m_uParticleCount]);
    ++m_uParticleCount;
    return true;
}

// Picks the start and end values once and stores the change per second, so that stepParticle()
// only adds delta times dt. With a life of 2 s and a size going from 10 to 30, deltaSize is 10.
// The order of the varied() calls decides which random number each property gets, so moving one
// changes a seeded run.
void ParticleSystem::initParticle(Particle& p) {
    p = Particle();
    p.timeToLive = std::max(0.f, varied(m_fLife, m_fLifeVar));
    p.pos.x = varied(m_obSourcePosition.x, m_obPosVar.x);
    p.pos.y = varied(m_obSourcePosition.y, m_obPosVar.y);

    // Both ends are clamped before the difference is taken, so the fade runs between displayable
    // colours: a red of 0.7 with an offset of 0.5 starts at 1, not 1.2.
    Color4F start(clamp01(varied(m_tStartColor.r, m_tStartColorVar.r)),
                  clamp01(varied(m_tStartColor.g, m_tStartColorVar.g)),
                  clamp01(varied(m_tStartColor.b, m_tStartColorVar.b)),
                  clamp01(varied(m_tStartColor.a, m_tStartColorVar.a)));
    Color4F end(clamp01(varied(m_tEndColor.r, m_tEndColorVar.r)),
                clamp01(varied(m_tEndColor.g, m_tEndColorVar.g)),
                clamp01(varied(m_tEndColor.b, m_tEndColorVar.b)),
                clamp01(varied(m_tEndColor.a, m_tEndColorVar.a)));
    // A particle born dead (life 0) must not divide by zero.
    float invLife = p.timeToLive > 0.f ? 1.f / p.timeToLive : 0.f;
    p.color = start;
    p.deltaColor = Color4F((end.r - start.r) * invLife, (end.g - start.g) * invLife,
                           (end.b - start.b) * invLife, (end.a - start.a) * invLife);

    float startSize = std::max(0.f, varied(m_fStartSize, m_fStartSizeVar));
    p.size = startSize;
    // The marker is compared with the base value before any variance, so m_fEndSizeVar has no
    // effect in this case.
    if (m_fEndSize == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0.f;
    } else {
        float endSize = std::max(0.f, varied(m_fEndSize, m_fEndSizeVar));
        p.deltaSize = (endSize - startSize) * invLife;
    }

    float startSpin = varied(m_fStartSpin, m_fStartSpinVar);
    float endSpin = varied(m_fEndSpin, m_fEndSpinVar);
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * invLife;

    p.startPos = emitterOrigin();

    float a = varied(m_fAngle, m_fAngleVar) * kPi / 180.f;
    if (m_eEmitterMode == Mode::GRAVITY) {
        float s = varied(m_tGravity.speed, m_tGravity.speedVar);
        p.dir = Vec2(std::cos(a), std::sin(a)) * s;
        p.radialAccel = varied(m_tGravity.radialAccel, m_tGravity.radialAccelVar);
        p.tangentialAccel = varied(m_tGravity.tangentialAccel, m_tGravity.tangentialAccelVar);
        // Faces the particle along its starting velocity. The minus turns the counter-clockwise
        // angle of atan2 into clockwise degrees: a dir of (0, 1) gives -90. This happens only at
        // birth, so later changes of dir do not turn the particle, while deltaRotation still does.
        if (m_tGravity.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) * 180.f / kPi;
    } else {
        float startRadius = varied(m_tRadius.startRadius, m_tRadius.startRadiusVar);
        p.radius = startRadius;
        if (m_tRadius.endRadius == START_RADIUS_EQUAL_TO_END_RADIUS) {
            p.deltaRadius = 0.f;
        } else {
            float endRadius = varied(m_tRadius.endRadius, m_tRadius.endRadiusVar);
            p.deltaRadius = (endRadius - startRadius) * invLife;
        }
        p.angle = a;
        // Stored in radians per second, because stepParticle() adds it straight to angle: 180
        // becomes about 3.14.
        p.degreesPerSecond =
            varied(m_tRadius.rotatePerSecond, m_tRadius.rotatePerSecondVar) * kPi / 180.f;
    }
}

void ParticleSystem::stepParticle(Particle& p, float dt) {
    if (m_eEmitterMode == Mode::GRAVITY) {
        Vec2 radial;
        // pos is an offset from the emitter's origin, so its direction is the radial one. A
        // particle exactly at the origin has none, and the check avoids dividing by zero; only
        // gravity acts on it in that step.
        float len = p.pos.length();
        if (len > 0.f) radial = p.pos / len;
        // A quarter turn counter-clockwise from radial: (1, 0) becomes (0, 1).
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + m_tGravity.gravity;
        // Velocity changes before position, so this step's acceleration already counts in this
        // step's move.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // Rebuilt from angle and radius, so the birth position taken from the source position and
        // its variance is replaced at the first step. Both signs are negative: angle 0 puts the
        // particle at (-radius, 0).
        p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    if (m_bIsActive && m_fEmissionRate > 0.f) {
        float interval = 1.f / m_fEmissionRate;
        // Time is saved up only while a slot is free, and each birth spends one interval. At 100
        // particles per second and a dt of 0.025, two are born and about 0.005 s carries over to
        // the next frame.
        if (m_uParticleCount < m_uTotalParticles) m_fEmitCounter += dt;
        while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > interval) {
            addParticle();
            m_fEmitCounter -= interval;
        }
    }
    // Checked after emission, so the frame in which the duration runs out still emits.
    if (m_bIsActive) {
        m_fElapsed += dt;
        if (m_fDuration != DURATION_INFINITY && m_fDuration < m_fElapsed) stopSystem();
    }

    // Particles born above are aged and stepped by the full dt in the same call, which puts a
    // radius particle on its circle before it is first drawn.
    unsigned int i = 0;
    while (i < m_uParticleCount) {
        Particle& p = m_vParticles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0.f) {
            stepParticle(p, dt);
            ++i;
        } else {
            // Order does not matter for drawing: fill the hole with the last one.
            if (i != m_uParticleCount - 1) p = m_vParticles[m_uParticleCount - 1];
            // i stays put, so the particle moved into this slot gets its own step in the next
            // round.
            --m_uParticleCount;
        }
    }

    if (!m_bIsActive && m_uParticleCount == 0 && m_bIsAutoRemoveOnFinish) finish();
}

void ParticleSystem::finish() {
    unscheduleUpdate();
    if (!m_pParent) return;
    // The parent may hold the last reference; the scheduler is still inside our
    // update, so keep the object alive until the frame's pool drain.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}

void ParticleSystem::draw() {
    if (m_uParticleCount == 0) return;
    Renderer* renderer = Renderer::getInstance();
    if (!renderer) return;

    const AffineTransform& world = getWorldTransform();
    // Where the emitter's origin is now; FREE and RELATIVE particles are drawn
    // shifted by how far it has moved since they were born.
    Vec2 originNow = world.apply(Vec2());
    AffineTransform parentWorld;
    if (m_pParent) parentWorld = m_pParent->getWorldTransform();

    float opacity = getDisplayedOpacity() / 255.f;
    const Color3B& tint = getDisplayedColor();
    m_vQuads.resize(m_uParticleCount);
    for (unsigned int i = 0; i < m_uParticleCount; ++i) {
        const Particle& p = m_vParticles[i];
        Vec2 shift;
        // world.apply(p.pos) contains the emitter's present origin, and the shift swaps it for the
        // one at birth: born with the emitter at x 100 and drawn with it at 140, a particle shifts
        // by -40. GROUPED keeps a zero shift.
        if (m_ePositionType == PositionType::FREE) shift = p.startPos - originNow;
        else if (m_ePositionType == PositionType::RELATIVE)
            shift = parentWorld.apply(p.startPos) - originNow;
        Vec2 centre = world.apply(p.pos) + shift;

        float half = p.size * 0.5f;
        float rad = -p.rotation * kPi / 180.f;  // clockwise degrees
        float cr = std::cos(rad), sr = std::sin(rad);
        // Corner offsets in the emitter's space, then through its linear part.
        auto corner = [&](float x, float y) {
            // Rotates the corner about the particle's centre, then applies only the matrix's a, b,
            // c and d; its translation is already in centre.
            float lx = x * cr - y * sr, ly = x * sr + y * cr;
            return Vec2(centre.x + world.a * lx + world.c * ly, centre.y + world.b * lx + world.d * ly);
        };
        V2F_C4B_T2F v;
        // Particle colours run from 0 to 1 and the tint from 0 to 255: a red of 0.5 under a tint
        // of 128 gives about 0.25, stored as 64.
        v.r = toByte(p.color.r * tint.r / 255.f);
        v.g = toByte(p.color.g * tint.g / 255.f);
        v.b = toByte(p.color.b * tint.b / 255.f);
        v.a = toByte(p.color.a * opacity);
        Quad& q = m_vQuads[i];
        Vec2 c;
        c = corner(-half, -half); q.bl = v; q.bl.x = c.x; q.bl.y = c.y; q.bl.u = m_fU0; q.bl.v = m_fV1;
        c = corner(half, -half);  q.br = v; q.br.x = c.x; q.br.y = c.y; q.br.u = m_fU1; q.br.v = m_fV1;
        c = corner(-half, half);  q.tl = v; q.tl.x = c.x; q.tl.y = c.y; q.tl.u = m_fU0; q.tl.v = m_fV0;
        c = corner(half, half);   q.tr = v; q.tr.x = c.x; q.tr.y = c.y; q.tr.u = m_fU1; q.tr.v = m_fV0;
    }
    renderer->drawQuads(m_pTexture, m_vQuads.data(), m_vQuads.size(), m_tBlendFunc);
}

}  // namespace engine
