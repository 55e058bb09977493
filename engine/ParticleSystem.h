// Quad-based particle emitter: configured from a particle plist (gravity or
// radius emitter, life, speed, angle, sizes, colours with variances, blending,
// texture) or by setters, simulated in update() and drawn as one batch of quads.
#pragma once
#include <string>
#include <vector>
#include "Node.h"
#include "Plist.h"
#include "render/Renderer.h"

namespace engine {

class Texture2D;

struct Particle {
    Vec2 pos;       // offset from the emitter's origin, in the emitter's space
    Vec2 startPos;  // emitter origin at birth (world for FREE, parent space for RELATIVE)
    Color4F color, deltaColor;
    float size = 0.f, deltaSize = 0.f;
    float rotation = 0.f, deltaRotation = 0.f;  // degrees, clockwise
    float timeToLive = 0.f;
    // gravity emitter
    Vec2 dir;
    float radialAccel = 0.f, tangentialAccel = 0.f;
    // radius emitter
    float angle = 0.f, degreesPerSecond = 0.f;  // radians
    float radius = 0.f, deltaRadius = 0.f;
};

class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    // FREE: particles stay where they were born when the emitter moves (trails).
    // RELATIVE: they follow the emitter's parent but not the emitter itself.
    // GROUPED: they move with the emitter.
    enum class PositionType { FREE, RELATIVE, GROUPED };

    static constexpr float DURATION_INFINITY = -1.f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.f;

    // From a particle plist (resolved through FileUtils); nullptr when the file
    // cannot be read. A missing texture is logged and replaced by a soft dot.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(unsigned int numberOfParticles);

    bool init() override;
    virtual bool initWithFile(const std::string& plistFile);
    // dirname: directory of the plist, so that texture names are found beside it.
    virtual bool initWithDictionary(const PlistValue& dict, const std::string& dirname);
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);
    ~ParticleSystem() override;

    // ---- running ---------------------------------------------------------
    // Emission stops; living particles play out.
    void stopSystem();
    // Kills every particle and starts emitting again from time 0.
    void resetSystem();
    bool isActive() const { return m_bIsActive; }
    // True when every particle slot is in use.
    bool isFull() const { return m_uParticleCount == m_uTotalParticles; }
    unsigned int getParticleCount() const { return m_uParticleCount; }
    float getElapsed() const { return m_fElapsed; }
    // Removes the node from its parent once emission has stopped and the last
    // particle has died.
    void setAutoRemoveOnFinish(bool on) { m_bIsAutoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return m_bIsAutoRemoveOnFinish; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw() override;

    // ---- emitter properties ---------------------------------------------
    unsigned int getTotalParticles() const { return m_uTotalParticles; }
    virtual void setTotalParticles(unsigned int n);
    float getDuration() const { return m_fDuration; }
    void setDuration(float d) { m_fDuration = d; }
    float getEmissionRate() const { return m_fEmissionRate; }
    void setEmissionRate(float rate) { m_fEmissionRate = rate; }
    Mode getEmitterMode() const { return m_eEmitterMode; }
    void setEmitterMode(Mode mode) { m_eEmitterMode = mode; }
    PositionType getPositionType() const { return m_ePositionType; }
    void setPositionType(PositionType type) { m_ePositionType = type; }

    const Vec2& getSourcePosition() const { return m_obSourcePosition; }
    void setSourcePosition(const Vec2& p) { m_obSourcePosition = p; }
    const Vec2& getPosVar() const { return m_obPosVar; }
    void setPosVar(const Vec2& v) { m_obPosVar = v; }

    float getLife() const { return m_fLife; }
    void setLife(float v) { m_fLife = v; }
    float getLifeVar() const { return m_fLifeVar; }
    void setLifeVar(float v) { m_fLifeVar = v; }
    float getAngle() const { return m_fAngle; }
    void setAngle(float v) { m_fAngle = v; }
    float getAngleVar() const { return m_fAngleVar; }
    void setAngleVar(float v) { m_fAngleVar = v; }

    float getStartSize() const { return m_fStartSize; }
    void setStartSize(float v) { m_fStartSize = v; }
    float getStartSizeVar() const { return m_fStartSizeVar; }
    void setStartSizeVar(float v) { m_fStartSizeVar = v; }
    float getEndSize() const { return m_fEndSize; }
    void setEndSize(float v) { m_fEndSize = v; }
    float getEndSizeVar() const { return m_fEndSizeVar; }
    void setEndSizeVar(float v) { m_fEndSizeVar = v; }

    const Color4F& getStartColor() const { return m_tStartColor; }
    void setStartColor(const Color4F& c) { m_tStartColor = c; }
    const Color4F& getStartColorVar() const { return m_tStartColorVar; }
    void setStartColorVar(const Color4F& c) { m_tStartColorVar = c; }
    const Color4F& getEndColor() const { return m_tEndColor; }
    void setEndColor(const Color4F& c) { m_tEndColor = c; }
    const Color4F& getEndColorVar() const { return m_tEndColorVar; }
    void setEndColorVar(const Color4F& c) { m_tEndColorVar = c; }

    float getStartSpin() const { return m_fStartSpin; }
    void setStartSpin(float v) { m_fStartSpin = v; }
    float getStartSpinVar() const { return m_fStartSpinVar; }
    void setStartSpinVar(float v) { m_fStartSpinVar = v; }
    float getEndSpin() const { return m_fEndSpin; }
    void setEndSpin(float v) { m_fEndSpin = v; }
    float getEndSpinVar() const { return m_fEndSpinVar; }
    void setEndSpinVar(float v) { m_fEndSpinVar = v; }

    // Gravity emitter.
    const Vec2& getGravity() const { return m_tGravity.gravity; }
    void setGravity(const Vec2& g) { m_tGravity.gravity = g; }
    float getSpeed() const { return m_tGravity.speed; }
    void setSpeed(float v) { m_tGravity.speed = v; }
    float getSpeedVar() const { return m_tGravity.speedVar; }
    void setSpeedVar(float v) { m_tGravity.speedVar = v; }
    float getRadialAccel() const { return m_tGravity.radialAccel; }
    void setRadialAccel(float v) { m_tGravity.radialAccel = v; }
    float getRadialAccelVar() const { return m_tGravity.radialAccelVar; }
    void setRadialAccelVar(float v) { m_tGravity.radialAccelVar = v; }
    float getTangentialAccel() const { return m_tGravity.tangentialAccel; }
    void setTangentialAccel(float v) { m_tGravity.tangentialAccel = v; }
    float getTangentialAccelVar() const { return m_tGravity.tangentialAccelVar; }
    void setTangentialAccelVar(float v) { m_tGravity.tangentialAccelVar = v; }
    bool getRotationIsDir() const { return m_tGravity.rotationIsDir; }
    void setRotationIsDir(bool on) { m_tGravity.rotationIsDir = on; }

    // Radius emitter.
    float getStartRadius() const { return m_tRadius.startRadius; }
    void setStartRadius(float v) { m_tRadius.startRadius = v; }
    float getStartRadiusVar() const { return m_tRadius.startRadiusVar; }
    void setStartRadiusVar(float v) { m_tRadius.startRadiusVar = v; }
    float getEndRadius() const { return m_tRadius.endRadius; }
    void setEndRadius(float v) { m_tRadius.endRadius = v; }
    float getEndRadiusVar() const { return m_tRadius.endRadiusVar; }
    void setEndRadiusVar(float v) { m_tRadius.endRadiusVar = v; }
    float getRotatePerSecond() const { return m_tRadius.rotatePerSecond; }
    void setRotatePerSecond(float v) { m_tRadius.rotatePerSecond = v; }
    float getRotatePerSecondVar() const { return m_tRadius.rotatePerSecondVar; }
    void setRotatePerSecondVar(float v) { m_tRadius.rotatePerSecondVar = v; }

    // ---- look --------------------------------------------------------------
    Texture2D* getTexture() const { return m_pTexture; }
    // The whole texture; nullptr falls back to the built-in soft dot.
    void setTexture(Texture2D* texture);
    // Part of a texture (pixels, origin top left), e.g. a picture in a sheet.
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    const BlendFunc& getBlendFunc() const { return m_tBlendFunc; }
    void setBlendFunc(const BlendFunc& blend) { m_tBlendFunc = blend; }
    // Additive = source alpha, one: overlapping particles brighten.
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const;

    // The particles themselves (tests and tools).
    const std::vector<Particle>& getParticles() const { return m_vParticles; }

protected:
    ParticleSystem();
    bool addParticle();
    void initParticle(Particle& p);
    void stepParticle(Particle& p, float dt);
    void finish();
    Vec2 emitterOrigin() const;
    Texture2D* loadTexture(const PlistValue& dict, const std::string& dirname);

    std::vector<Particle> m_vParticles;  // the first m_uParticleCount are alive
    unsigned int m_uParticleCount = 0;
    unsigned int m_uTotalParticles = 0;
    bool m_bIsActive = true;
    bool m_bIsAutoRemoveOnFinish = false;
    float m_fElapsed = 0.f;
    float m_fEmitCounter = 0.f;
    float m_fDuration = DURATION_INFINITY;
    float m_fEmissionRate = 0.f;
    Mode m_eEmitterMode = Mode::GRAVITY;
    PositionType m_ePositionType = PositionType::FREE;

    Vec2 m_obSourcePosition, m_obPosVar;
    float m_fLife = 0.f, m_fLifeVar = 0.f;
    float m_fAngle = 0.f, m_fAngleVar = 0.f;
    float m_fStartSize = 0.f, m_fStartSizeVar = 0.f;
    float m_fEndSize = 0.f, m_fEndSizeVar = 0.f;
    Color4F m_tStartColor, m_tStartColorVar{0.f, 0.f, 0.f, 0.f};
    Color4F m_tEndColor, m_tEndColorVar{0.f, 0.f, 0.f, 0.f};
    float m_fStartSpin = 0.f, m_fStartSpinVar = 0.f;
    float m_fEndSpin = 0.f, m_fEndSpinVar = 0.f;

    struct GravityMode {
        Vec2 gravity;
        float speed = 0.f, speedVar = 0.f;
        float radialAccel = 0.f, radialAccelVar = 0.f;
        float tangentialAccel = 0.f, tangentialAccelVar = 0.f;
        bool rotationIsDir = false;
    } m_tGravity;
    struct RadiusMode {
        float startRadius = 0.f, startRadiusVar = 0.f;
        float endRadius = 0.f, endRadiusVar = 0.f;
        float rotatePerSecond = 0.f, rotatePerSecondVar = 0.f;
    } m_tRadius;

    Texture2D* m_pTexture = nullptr;  // retained
    float m_fU0 = 0.f, m_fV0 = 0.f, m_fU1 = 1.f, m_fV1 = 1.f;
    BlendFunc m_tBlendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::vector<Quad> m_vQuads;  // scratch buffer reused by draw()
};

}  // namespace engine
