// Sound effects and numbered-frame animations the game's scenes share: one place
// that honours the voice switch and one frame look-up for every animation.
#pragma once
#include <string>

namespace engine {
class Animate;
class Animation;
class FiniteTimeAction;
class Sprite;
class SpriteFrame;
}  // namespace engine

// Plays an effect once, unless the player has switched the voice off.
void playSound(const char* file);

// A sprite showing the cached frame `name`.
engine::Sprite* frameSprite(const char* name);

// The cached frame `name`; a missing frame gives nullptr and is logged the
// first time it is asked for, so an animation built every frame logs it once.
engine::SpriteFrame* animationFrame(const std::string& name);

// The frames `pattern` (a printf pattern with one number, "bomb_effect_%04d.png")
// numbered first..last, `delay` seconds each. Missing frames are left out, so
// the animation is as long as the frames that exist; nullptr when none does.
engine::Animation* frameAnimation(const char* pattern, int first, int last, float delay);
engine::Animate* frameAnimate(const char* pattern, int first, int last, float delay);

// frameAnimate, or a plain wait of the whole length ((last - first + 1) x delay)
// when no frame exists, so whatever follows still comes at its time.
engine::FiniteTimeAction* frameAnimateOrWait(const char* pattern, int first, int last, float delay);

// Forgets which missing frames were logged (a new run logs them again).
void resetAnimationFrameLog();
