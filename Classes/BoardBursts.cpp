// Burst pieces: sprites of the "fx_*.png" frames (and the animals' own frames) run short
// spawns of moves, turns and fades and then remove themselves.
#include "BoardBursts.h"
#include <algorithm>
#include <cmath>
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

using namespace engine;

namespace bursts {

namespace {

// The animals' frames by colour code, as the bubble sprites draw them.
const char* const kAnimalFrames[6] = {"xiaoniao.png", "haitun.png", "yazi.png", "eyu.png", "tuzi.png", "xiaozhu.png"};

// Checks the frame cache first and gives nullptr for a frame that is not loaded. The callers test
// for that and leave the piece out, so a missing sheet costs the decoration and nothing else.
Sprite* piece(const char* frame) {
    if (!SpriteFrameCache::getInstance()->findSpriteFrame(frame)) return nullptr;
    return Sprite::createWithSpriteFrameName(frame);
}

// A number in [lo, hi) from the decorations' stream: the look of a burst must not take
// numbers from the game's generator, which picks the launcher's bubbles.
float between(float lo, float hi) {
    // As long as the generator stays below 2^31, the shift leaves 24 bits, which a float holds
    // exactly, so the fraction stays below 1. A shifted value of 2^23 gives 0.5, and between(38,
    // 62) is then 50.
    return lo + (hi - lo) * static_cast<float>(engine::cosmeticRand() >> 7) / static_cast<float>(1u << 24);
}

void sparks(Node* parent, const Vec2& at, int count, float reach, float delay, int z) {
    for (int i = 0; i < count; ++i) {
        Sprite* s = piece("fx_spark.png");
        if (!s) return;
        // Each spark gets its own slice of the circle and strays over at most 0.6 of it, so the
        // ring looks uneven but has no clumps. With a count of 4, spark 1 flies at 1.57 to 2.51
        // radians; a reach of 40 gives distances of 24 to 40.
        const float a = 6.2832f * (i + between(0.f, 0.6f)) / count, d = reach * between(0.6f, 1.f);
        s->setPosition(at);
        s->setScale(between(0.4f, 0.8f));
        s->setColor(Color3B(255, 250, 200));
        // Hidden until the delay has passed; otherwise the spark would sit still in plain view
        // while it waits.
        s->setOpacity(0);
        parent->addChild(s, z);
        // The inner sequence waits 0.2 s and fades for 0.2 s, which ends together with the 0.4 s
        // flight. RemoveSelf has to stay last, after the spark has become invisible.
        s->runAction(Sequence::create(
            DelayTime::create(delay), FadeIn::create(0.01f),
            Spawn::create(EaseSineOut::create(MoveBy::create(0.4f, Vec2(std::cos(a) * d, std::sin(a) * d))),
                          RotateBy::create(0.4f, 180.f), Sequence::create(DelayTime::create(0.2f), FadeOut::create(0.2f), nullptr),
                          nullptr),
            RemoveSelf::create(), nullptr));
    }
}

}  // namespace

Color3B animalTint(int colour) {
    // Same order as kAnimalFrames, so shards and animal match; a change to one table needs the
    // same change in the other.
    static const Color3B kTints[6] = {Color3B(255, 120, 110), Color3B(110, 170, 255), Color3B(255, 220, 90),
                                      Color3B(120, 210, 110), Color3B(190, 140, 255), Color3B(255, 160, 200)};
    return colour >= 0 && colour < 6 ? kTints[colour] : Color3B(200, 235, 255);
}


// Shards and sparks appear for any colour code, the animal only for 0 to 5. All three share the
// same delay, so a caller can stagger a group of bubbles by passing growing delays.
void popShell(Node* parent, const Vec2& at, int colour, float delay, int z) {
    if (!parent) return;
    const Color3B tint = animalTint(colour);
    const int shards = 7;
    for (int i = 0; i < shards; ++i) {
        Sprite* s = piece("fx_shard.png");
        // Leaves only the shard loop: the sparks and the animal do not depend on this frame.
        if (!s) break;
        const float a = 6.2832f * (i + between(0.f, 0.5f)) / shards, d = between(38.f, 62.f);
        s->setPosition(at.x + std::cos(a) * 14.f, at.y + std::sin(a) * 14.f);
        // Radians to degrees, with the sign turned because angles here grow counter-clockwise and
        // sprite rotation grows clockwise. A shard leaving straight up (a = 1.57) gets about -90.
        s->setRotation(-a * 57.3f);
        s->setColor(tint);
        s->setOpacity(0);
        parent->addChild(s, z);
        // Starting 14 points out, a shard flies another 38 to 62 and sinks by 10. The 0.15 s wait
        // and 0.2 s fade fill the 0.35 s of the move.
        s->runAction(Sequence::create(
            DelayTime::create(delay), FadeIn::create(0.01f),
            Spawn::create(EaseSineOut::create(MoveBy::create(0.35f, Vec2(std::cos(a) * d, std::sin(a) * d - 10.f))),
                          RotateBy::create(0.35f, between(-240.f, 240.f)), ScaleTo::create(0.35f, 0.6f),
                          Sequence::create(DelayTime::create(0.15f), FadeOut::create(0.2f), nullptr), nullptr),
            RemoveSelf::create(), nullptr));
    }
    sparks(parent, at, 4, 40.f, delay, z);
    // Other codes have no animal, and the test also keeps the index into kAnimalFrames in range.
    if (colour < 0 || colour > 5) return;
    Sprite* animal = piece(kAnimalFrames[colour]);
    if (!animal) return;
    animal->setPosition(at);
    animal->setOpacity(0);
    parent->addChild(animal, z);
    // One number drives both drift and turn, so the animal leans the way it flies: 45 points to
    // the right go with 36 degrees clockwise.
    const float side = between(-45.f, 45.f);
    // The parts of the spawn are matched to the 0.55 s jump: 0.2 + 0.35 s of scaling and 0.3 +
    // 0.25 s of waiting and fading. Change one and the others need the same total.
    animal->runAction(Sequence::create(
        DelayTime::create(delay), FadeIn::create(0.01f),
        Spawn::create(JumpBy::create(0.55f, Vec2(side, -20.f), 55.f, 1), RotateBy::create(0.55f, side * 0.8f),
                      Sequence::create(EaseSineOut::create(ScaleTo::create(0.2f, 1.2f)), ScaleTo::create(0.35f, 0.8f), nullptr),
                      Sequence::create(DelayTime::create(0.3f), FadeOut::create(0.25f), nullptr), nullptr),
        RemoveSelf::create(), nullptr));
}

void landingHop(Node* parent, const Vec2& at, int colour, int z) {
    if (!parent) return;
    // A bubble may already be below the screen when it is reported. Raising it to at least y = 30
    // keeps the hop in view: y = -20 becomes 30, y = 50 stays.
    const Vec2 ground(at.x, std::max(at.y, 30.f));
    sparks(parent, ground, 5, 34.f, 0.f, z);
    if (colour < 0 || colour > 5) return;
    Sprite* animal = piece(kAnimalFrames[colour]);
    if (!animal) return;
    animal->setPosition(ground);
    animal->setScale(0.9f);
    parent->addChild(animal, z);
    // Hops towards the middle of the 540-point width, so an animal landing near a side edge does
    // not leave through it.
    const float side = ground.x < 270.f ? between(10.f, 40.f) : -between(10.f, 40.f);
    // Starts at once and fully visible, unlike popShell. The quick squash to 0.75 height reads as
    // the impact, and the fade ends with the 0.45 s jump.
    animal->runAction(Sequence::create(
        Spawn::create(JumpBy::create(0.45f, Vec2(side, -10.f), 40.f, 1),
                      Sequence::create(ScaleTo::create(0.08f, 1.f, 0.75f), ScaleTo::create(0.12f, 0.9f), nullptr),
                      Sequence::create(DelayTime::create(0.2f), FadeOut::create(0.25f), nullptr), nullptr),
        RemoveSelf::create(), nullptr));
}

void shockwave(Node* parent, const Vec2& at, float radius, int z) {
    if (!parent) return;
    for (int k = 0; k < 2; ++k) {
        Sprite* ring = piece("fx_ring.png");
        if (!ring) break;
        ring->setPosition(at);
        ring->setScale(0.2f);
        ring->setColor(k == 0 ? Color3B(255, 240, 180) : Color3B(255, 170, 90));
        ring->setOpacity(0);
        parent->addChild(ring, z);
        // The end scale grows with the radius, and the second ring stops at three quarters of the
        // first: a radius of 128 gives 2 and 1.5.
        const float full = radius * 2.f / 128.f * (k == 0 ? 1.f : 0.75f);
        // The second ring follows 0.08 s behind and stays hidden until then. Its fade is eased in,
        // so a ring keeps most of its brightness early on and loses it towards full size.
        ring->runAction(Sequence::create(DelayTime::create(0.08f * k), FadeIn::create(0.01f),
                                         Spawn::create(EaseSineOut::create(ScaleTo::create(0.4f, full)),
                                                       EaseSineIn::create(FadeOut::create(0.4f)), nullptr),
                                         RemoveSelf::create(), nullptr));
    }
    for (int i = 0; i < 12; ++i) {
        Sprite* bit = piece("fx_shard.png");
        if (!bit) break;
        // Twelve slices of 30 degrees with a stray of up to 0.7 of a slice. For a radius of 100
        // the debris flies 70 to 130 points, so some of it passes the rings.
        const float a = 6.2832f * (i + between(0.f, 0.7f)) / 12, d = radius * between(0.7f, 1.3f);
        bit->setPosition(at);
        bit->setScale(between(0.8f, 1.4f));
        // Every third bit (0, 3, 6, 9) is orange, the other eight are dark.
        bit->setColor(i % 3 ? Color3B(90, 80, 100) : Color3B(255, 160, 60));
        parent->addChild(bit, z);
        bit->runAction(Sequence::create(
            Spawn::create(EaseSineOut::create(MoveBy::create(0.5f, Vec2(std::cos(a) * d, std::sin(a) * d))),
                          RotateBy::create(0.5f, between(-400.f, 400.f)),
                          Sequence::create(DelayTime::create(0.3f), FadeOut::create(0.2f), nullptr), nullptr),
            RemoveSelf::create(), nullptr));
    }
    sparks(parent, at, 8, radius * 0.8f, 0.f, z);
}

void crossSweep(Node* parent, const Vec2& at, int z) {
    if (!parent) return;
    // Right, up, left, down: each head runs from the landing point past its edge.
    const float turns[4] = {0.f, -90.f, 180.f, 90.f};
    // Paired with turns by index. 600 and 1000 exceed the 540 x 960 design size, so a head
    // starting anywhere on the screen is past its edge when it is removed and needs no fade.
    const Vec2 runs[4] = {Vec2(600.f, 0.f), Vec2(0.f, 1000.f), Vec2(-600.f, 0.f), Vec2(0.f, -1000.f)};
    for (int k = 0; k < 4; ++k) {
        Sprite* head = piece("fx_beam.png");
        if (!head) break;
        // The anchor is the middle of the right end, so that end starts on the landing point, the
        // picture trails behind it, and the rotation turns about it.
        head->setAnchorPoint(Vec2(1.f, 0.5f));
        head->setPosition(at);
        head->setRotation(turns[k]);
        head->setColor(Color3B(200, 235, 255));
        parent->addChild(head, z);
        head->runAction(Sequence::create(EaseSineIn::create(MoveBy::create(0.3f, runs[k])), RemoveSelf::create(), nullptr));
    }
    sparks(parent, at, 6, 50.f, 0.f, z);
}

void confetti(Node* parent, int pieces, int z) {
    if (!parent) return;
    static const Color3B kColours[5] = {Color3B(255, 106, 90), Color3B(255, 210, 58), Color3B(76, 192, 96),
                                        Color3B(74, 138, 240), Color3B(240, 106, 154)};
    for (int i = 0; i < pieces; ++i) {
        Sprite* bit = piece("fx_confetti.png");
        if (!bit) break;
        const float x = between(0.f, 540.f), fall = between(2.2f, 3.4f);
        // Starts 20 to 140 points above the 960-point top edge, so no piece pops up in view.
        bit->setPosition(x, 980.f + between(0.f, 120.f));
        bit->setColor(kColours[i % 5]);
        bit->setRotation(between(0.f, 360.f));
        parent->addChild(bit, z);
        // The 1100-point fall takes a piece from 980 to -120, or from 1100 to 0. Scaling the
        // height between 1 and -1 makes the paper seem to flip over; the four quarters add up to
        // the fall time, 0.6 s each for a fall of 2.4 s.
        bit->runAction(Sequence::create(
            DelayTime::create(between(0.f, 0.6f)),
            Spawn::create(MoveBy::create(fall, Vec2(between(-80.f, 80.f), -1100.f)),
                          RotateBy::create(fall, between(-720.f, 720.f)),
                          Sequence::create(ScaleTo::create(fall / 4, 1.f, -1.f), ScaleTo::create(fall / 4, 1.f, 1.f),
                                           ScaleTo::create(fall / 4, 1.f, -1.f), ScaleTo::create(fall / 4, 1.f, 1.f), nullptr),
                          nullptr),
            RemoveSelf::create(), nullptr));
    }
}

}  // namespace bursts
