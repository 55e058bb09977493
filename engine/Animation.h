// A frame animation: sprite frames shown for delayPerUnit seconds each, played
// `loops` times by Animate; optionally restoring the sprite's original frame.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "Ref.h"
#include "Types.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Animation : public Ref {
public:
    Animation() = default;
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit = 0.f, unsigned int loops = 1);
    bool initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                              unsigned int loops);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);  // nullptr is ignored
    // A frame covering the whole image file; a missing file logs and adds nothing.
    void addSpriteFrameWithFileName(const std::string& file);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    const std::vector<SpriteFrame*>& getFrames() const { return m_vFrames; }
    void setDelayPerUnit(float delay) { m_fDelayPerUnit = delay; }
    float getDelayPerUnit() const { return m_fDelayPerUnit; }
    void setRestoreOriginalFrame(bool restore) { m_bRestoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_bRestoreOriginalFrame; }
    void setLoops(unsigned int loops) { m_uLoops = loops; }
    unsigned int getLoops() const { return m_uLoops; }
    // One pass: frames x delay.
    float getDuration() const { return m_fDelayPerUnit * (float)m_vFrames.size(); }

private:
    std::vector<SpriteFrame*> m_vFrames;  // retained
    float m_fDelayPerUnit = 0.f;
    bool m_bRestoreOriginalFrame = false;
    unsigned int m_uLoops = 1;
};

// Named animations shared across scenes.
class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();
    void addAnimation(Animation* animation, const std::string& name);  // retained
    void removeAnimationByName(const std::string& name);
    Animation* animationByName(const std::string& name) const;  // nullptr + log when missing
    Animation* getAnimation(const std::string& name) const { return animationByName(name); }
    ~AnimationCache();

private:
    std::map<std::string, Animation*> m_mapAnimations;
};

}  // namespace engine
