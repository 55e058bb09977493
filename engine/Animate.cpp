// Plays an Animation: the frame shown depends only on the elapsed fraction, so
// a frame dt that skips a boundary never shows a frame late.
#include "Animate.h"
#include <algorithm>
#include <cmath>
#include "Animation.h"
#include "Sprite.h"
#include "SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    if (a->initWithAnimation(animation)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    float d = animation->getDuration() * (float)std::max(1u, animation->getLoops());
    if (!ActionInterval::initWithDuration(d)) return false;
    animation->retain();
    ENGINE_SAFE_RELEASE(m_pAnimation);
    m_pAnimation = animation;
    return true;
}

Animate::~Animate() {
    ENGINE_SAFE_RELEASE(m_pAnimation);
    ENGINE_SAFE_RELEASE(m_pOriginFrame);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_iLastFrame = -1;
    ENGINE_SAFE_RELEASE(m_pOriginFrame);
    if (auto* s = dynamic_cast<Sprite*>(target)) {
        if (m_pAnimation->getRestoreOriginalFrame()) {
            m_pOriginFrame = s->displayFrame();
            ENGINE_SAFE_RETAIN(m_pOriginFrame);
        }
    }
}

void Animate::update(float t) {
    auto* s = dynamic_cast<Sprite*>(getTarget());
    const auto& frames = m_pAnimation->getFrames();
    if (!s || frames.empty()) return;
    const size_t n = frames.size();
    const unsigned int loops = std::max(1u, m_pAnimation->getLoops());
    int index;
    if (t >= 1.f) {
        index = (int)n - 1;
    } else {
        // Frame i covers [i, i + 1) units of the loop; the small slack keeps a
        // boundary reached by summed frame times from rounding down a frame.
        double units = (double)std::max(0.f, t) * (double)(n * loops) + 1e-4;
        index = (int)((long long)std::floor(units) % (long long)n);
    }
    if (index != m_iLastFrame) {
        s->setDisplayFrame(frames[(size_t)index]);
        m_iLastFrame = index;
    }
}

void Animate::stop() {
    if (m_pOriginFrame && m_pAnimation->getRestoreOriginalFrame()) {
        if (auto* s = dynamic_cast<Sprite*>(getTarget())) s->setDisplayFrame(m_pOriginFrame);
    }
    ENGINE_SAFE_RELEASE(m_pOriginFrame);
    m_pOriginFrame = nullptr;
    ActionInterval::stop();
}

}  // namespace engine
