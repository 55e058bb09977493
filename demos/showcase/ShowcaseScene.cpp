// The showcase: about two hundred nodes kept busy by actions, enough to exercise
// batching, blending, colour cascade and the frame loop without any game asset.
#include "showcase/ShowcaseScene.h"
#include <cmath>
#include <cstdint>
#include <vector>
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Touch.h"

using namespace engine;

namespace {

// One flag for all instances, off until setLogTouches turns it on; it affects the log and not the
// touch effects.
bool s_bLogTouches = false;

// A private generator: the showcase must look the same on every run without
// disturbing the game's random sequence.
struct Lcg {
    uint32_t state;
    explicit Lcg(uint32_t seed) : state(seed) {}
    uint32_t next() {
        // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus. The shift drops
        // the lowest bits, which repeat after very short cycles in a generator of this kind.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // Dividing by 65535 makes both ends reachable, so range() can return exactly hi as well as lo.
    float unit() { return static_cast<float>(next() & 0xffff) / 65535.f; }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
};

// Colours are picked with % 6 throughout, so the number of entries and that divisor have to change
// together.
const Color3B kPalette[] = {{235, 80, 80}, {250, 190, 60}, {90, 200, 90},
                            {70, 150, 240}, {190, 100, 230}, {250, 250, 250}};

// A soft disc with a highlight, drawn in code so the scene needs no file.
Texture2D* makeBubbleTexture() {
    const int n = 64;
    std::vector<uint8_t> px(static_cast<size_t>(n * n * 4));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Samples pixel centres and maps them to -1..1. The half pixel keeps the disc
            // symmetrical: x = 0 gives -0.984 and x = 63 gives +0.984.
            float dx = (x + 0.5f - n / 2.f) / (n / 2.f), dy = (y + 0.5f - n / 2.f) / (n / 2.f);
            float r = std::sqrt(dx * dx + dy * dy);
            // Opaque up to r = 11/12, then a ramp down to zero at the rim, about 2.7 px wide,
            // which smooths the edge. For example, r = 0.95 gives 0.6.
            float alpha = r >= 1.f ? 0.f : std::fmin(1.f, (1.f - r) * 12.f);
            float hx = dx + 0.35f, hy = dy + 0.35f;  // highlight towards the top left
            float shine = std::fmax(0.f, 1.f - std::sqrt(hx * hx + hy * hy) * 2.2f);
            // Brightness falls from 1 at the centre to 0.55 at the rim. In the transparent corners
            // r * r is about 1.94, which still gives about 0.13, so the conversion to a byte below
            // never gets a negative value.
            float body = 0.55f + 0.45f * (1.f - r * r);
            float v = std::fmin(1.f, body + shine);
            uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
            // Equal channels make the disc grey, so the colour of each sprite comes from its tint.
            p[0] = p[1] = p[2] = static_cast<uint8_t>(v * 255.f);
            p[3] = static_cast<uint8_t>(alpha * 255.f);
        }
    }
    // The caller takes over the reference made by new; ShowcaseScene gives it back in its
    // destructor. On failure it is released here and the caller gets null.
    auto* texture = new Texture2D();
    if (!texture->initWithRGBA(px.data(), n, n)) {
        texture->release();
        return nullptr;
    }
    return texture;
}

}  // namespace

void ShowcaseScene::setLogTouches(bool on) { s_bLogTouches = on; }

// If the layer cannot be created, the caller still gets a scene, just an empty one; null means
// that the scene itself failed.
Scene* ShowcaseScene::scene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    if (ShowcaseScene* layer = ShowcaseScene::create()) scene->addChild(layer);
    return scene;
}

ShowcaseScene::~ShowcaseScene() { ENGINE_SAFE_RELEASE(m_pBubbleTexture); }

// The texture has to exist before addBubbles runs. Without it the scene still starts, with blocks
// and labels but no bubbles, glows or touch bursts. Depth comes from the z values and not from the
// order of these calls: sky -10, blocks 0, bubbles 1, glows 3, labels 5, bursts 10.
bool ShowcaseScene::init() {
    if (!Layer::init()) return false;
    m_pBubbleTexture = makeBubbleTexture();
    if (LayerColor* sky = LayerColor::create(Color4B(24, 36, 70, 255), 540, 960)) addChild(sky, -10);
    addBlocks();
    addBubbles();
    addLabels();
    setTouchEnabled(true);
    setTouchMode(ALL_AT_ONCE);
    setKeypadEnabled(true);
    scheduleUpdate();
    return true;
}

void ShowcaseScene::addBubbles() {
    if (!m_pBubbleTexture) return;
    Lcg rng(7);
    // A honeycomb of 12 rows x 9 columns, each bubble breathing on its own phase.
    for (int row = 0; row < 12; ++row) {
        for (int col = 0; col < 9; ++col) {
            Sprite* s = Sprite::createWithTexture(m_pBubbleTexture);
            if (!s) continue;
            // Odd rows move right by 29, half the column step of 58, which makes the honeycomb.
            // Rows run down from y = 930 to 380.
            float x = 38.f + col * 58.f + (row % 2) * 29.f;
            float y = 930.f - row * 50.f;
            s->setPosition(x, y);
            s->setScale(0.85f);
            s->setColor(kPalette[rng.next() % 6]);
            float period = rng.range(0.6f, 1.4f);
            // The delay sits inside the repeated sequence, so it returns in every cycle and each
            // bubble keeps a rhythm of its own: delay plus twice the period. The first growth
            // starts from 0.85, later ones from 0.8.
            s->runAction(RepeatForever::create(Sequence::create(
                DelayTime::create(rng.range(0.f, 0.5f)),
                EaseSineInOut::create(ScaleTo::create(period, 0.95f)),
                EaseSineInOut::create(ScaleTo::create(period, 0.8f)), nullptr)));
            if ((row + col) % 5 == 0) s->runAction(RepeatForever::create(RotateBy::create(3.f, 360.f)));
            addChild(s, 1);
            ++m_iSpriteCount;
        }
    }
    // Additive glows drifting across the lower half.
    for (int i = 0; i < 40; ++i) {
        Sprite* g = Sprite::createWithTexture(m_pBubbleTexture);
        if (!g) continue;
        g->setBlendFunc(BlendFunc::ADDITIVE);
        g->setPosition(rng.range(20.f, 520.f), rng.range(80.f, 330.f));
        g->setScale(rng.range(0.6f, 1.8f));
        g->setOpacity(static_cast<uint8_t>(rng.range(90.f, 180.f)));
        g->setColor(kPalette[i % 6]);
        Vec2 drift(rng.range(-120.f, 120.f), rng.range(-60.f, 60.f));
        float t = rng.range(1.5f, 3.f);
        // The second move undoes the first, so a glow returns to its start and does not wander off
        // over time.
        g->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(t, drift), MoveBy::create(t, -drift), nullptr)));
        // Each fade lasts half of t, so a glow dims and brightens twice during one trip out and
        // back. The random opacity set above lasts only until the first fade takes over.
        g->runAction(RepeatForever::create(Sequence::create(
            FadeTo::create(t * 0.5f, 60), FadeTo::create(t * 0.5f, 200), nullptr)));
        addChild(g, 3);
        ++m_iSpriteCount;
    }
}

// Uses a generator of its own, so changes to the bubbles leave the blocks as they were. No texture
// is needed, so blocks appear even when the bubble texture failed.
void ShowcaseScene::addBlocks() {
    Lcg rng(11);
    // Untextured blank sprites: coloured rectangles, some mirrored, all turning.
    for (int i = 0; i < 36; ++i) {
        Sprite* b = Sprite::create();
        if (!b) continue;
        b->setTextureRect(Rect(0, 0, rng.range(20.f, 70.f), rng.range(10.f, 40.f)));
        b->setColor(kPalette[rng.next() % 6]);
        b->setOpacity(200);
        b->setPosition(rng.range(30.f, 510.f), rng.range(360.f, 900.f));
        b->setRotation(rng.range(0.f, 360.f));
        if (i % 3 == 0) b->setRotationY(180.f);
        b->runAction(RepeatForever::create(RotateBy::create(rng.range(2.f, 6.f), i % 2 ? 360.f : -360.f)));
        // The random starting colour shows only during the first fade to white; from then on the
        // block swings between white and kPalette[i % 6].
        b->runAction(RepeatForever::create(Sequence::create(
            TintTo::create(1.5f, 255, 255, 255), TintTo::create(1.5f, kPalette[i % 6].r, kPalette[i % 6].g,
                                                                kPalette[i % 6].b),
            nullptr)));
        addChild(b, 0);
        ++m_iSpriteCount;
    }
}

void ShowcaseScene::addLabels() {
    if (LabelTTF* title = LabelTTF::create("Bubble Ark", "Comfortaa", 56)) {
        title->setPosition(270.f, 60.f);
        title->setColor(Color3B(255, 230, 120));
        title->runAction(RepeatForever::create(Sequence::create(
            EaseBackOut::create(ScaleTo::create(0.6f, 1.1f)), EaseSineIn::create(ScaleTo::create(0.6f, 1.f)),
            nullptr)));
        addChild(title, 5);
    }
    // The pointer is not retained here; the label lives on as a child of this layer, so removing
    // it would also require clearing m_pFrameLabel, which update() reads.
    m_pFrameLabel = LabelTTF::create("frame 0", "Quicksand", 24);
    if (m_pFrameLabel) {
        // Anchored at its left edge, so the text grows to the right as the number gains digits.
        m_pFrameLabel->setAnchorPoint(Vec2(0.f, 0.5f));
        m_pFrameLabel->setPosition(12.f, 16.f);
        addChild(m_pFrameLabel, 5);
    }
}

void ShowcaseScene::update(float dt) {
    // Counts calls, not time, so the label first changes at frame 30 and its pace follows the
    // frame rate.
    ++m_uFrames;
    // Re-rendering text every frame would dominate a benchmark of the scene.
    if (m_pFrameLabel && m_uFrames % 30 == 0) {
        char text[32];
        std::snprintf(text, sizeof text, "frame %u", m_uFrames);
        m_pFrameLabel->setString(text);
    }
}

void ShowcaseScene::burstAt(const Vec2& p) {
    if (!m_pBubbleTexture) return;
    Sprite* s = Sprite::createWithTexture(m_pBubbleTexture);
    if (!s) return;
    s->setPosition(p);
    s->setScale(0.3f);
    s->setBlendFunc(BlendFunc::ADDITIVE);
    // Growth and fade run together for 0.4 s, then the sprite removes itself, so bursts do not
    // pile up. They are left out of m_iSpriteCount, which covers only the lasting bubbles, glows
    // and blocks.
    s->runAction(Sequence::create(Spawn::create(ScaleTo::create(0.4f, 2.f), FadeOut::create(0.4f), nullptr),
                                  RemoveSelf::create(), nullptr));
    addChild(s, 10);
}

void ShowcaseScene::logTouches(const char* phase, const std::vector<Touch*>& touches) {
    if (!s_bLogTouches) return;
    for (Touch* t : touches) {
        Vec2 p = t->getLocation();
        log("showcase touch %s id=%d x=%.0f y=%.0f", phase, t->getID(), p.x, p.y);
    }
}

// Every new touch gets its own burst, whether or not logging is on; the later phases are only
// logged.
void ShowcaseScene::ccTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    logTouches("began", touches);
    for (Touch* t : touches) burstAt(t->getLocation());
}

void ShowcaseScene::ccTouchesMoved(const std::vector<Touch*>& touches, Event*) { logTouches("moved", touches); }
void ShowcaseScene::ccTouchesEnded(const std::vector<Touch*>& touches, Event*) { logTouches("ended", touches); }

void ShowcaseScene::ccTouchesCancelled(const std::vector<Touch*>& touches, Event*) {
    logTouches("cancelled", touches);
}

void ShowcaseScene::keyBackClicked() { log("showcase key back"); }
void ShowcaseScene::keyMenuClicked() { log("showcase key menu"); }
