// Building bubbles from code lists and their overlay, tail, wobble, bump and
// prop animations.
#include "BubbleSprite.h"
#include <cmath>
#include <cstdio>
#include <string>
#include "GameEffects.h"
#include "ParticleManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

using namespace engine;

namespace {

// Indexed by the cell code itself: 0 to 5 are the animals, in the same order as kAnimalFolders,
// and the rest are overlays or special balls. An entry may not be moved without changing the
// codes.
const char* const kCodeFrames[] = {
    "xiaoniao.png", "haitun.png", "yazi.png", "eyu.png", "tuzi.png", "xiaozhu.png",
    "poison_ball.png", "bomb0001.png", "buff_frozen_rupture.png", "bubble.png",
    "buff_frozen_ball.png", "buff_needle_thorn.png", "swirl.png", "buff_cob_web.png",
};
const char* const kExpressions[] = {"Angry", "Smile", "Sorrow", "Wink"};
const char* const kAnimalFolders[] = {"Bird", "Dolphin", "Duck", "Crocodile", "Rabbit", "Pig"};
const char* const kPropIcons[] = {
    "prop_subscript.png", "prop_timestands.png", "prop_recovery.png", "prop_cleanup.png",
    "prop_through.png",   "prop_bomb.png",       "prop_chain.png",    "prop_cross.png",
    "prop_giant.png",
};

const int kTagOverlayLoop = 0x6B1;
const int kTagBump = 0x6B2;
// Where the animal and the overlay sit inside the bubble.
const Vec2 kLayerRest(0.f, 0.f);

}  // namespace

const char* BubbleSprite::frameNameForCode(int code) {
    // Callers must allow for nullptr; the builders below turn it into an empty frame name.
    if (code < 0 || code >= (int)(sizeof kCodeFrames / sizeof kCodeFrames[0])) return nullptr;
    return kCodeFrames[code];
}

// Builds a new endless loop on each call and leaves running it to the caller. Codes without frames
// of their own, such as the cobweb or the shell, give nullptr.
ActionInterval* BubbleSprite::getBuffAnimation(int code) {
    const char* pattern = nullptr;
    int frames = 0;
    switch (code) {
        case CELL_BOMB: pattern = "bomb%04d.png"; frames = 6; break;
        case CELL_FROZEN: pattern = "buff_frozen_ball%04d.png"; frames = 15; break;
        case CELL_NEEDLE: pattern = "buff_needle_thorn%04d.png"; frames = 9; break;
        case CELL_SWIRL: pattern = "swirl%04d.png"; frames = 16; break;
        default: return nullptr;
    }
    Animate* animate = frameAnimate(pattern, 1, frames, 0.11f);
    return animate ? RepeatForever::create(animate) : nullptr;
}

// Two-step creation: a sprite that fails to build is deleted here, and a finished one goes to the
// autorelease pool. The caller has to add it to a parent or retain it to keep it.
BubbleSprite* BubbleSprite::create(int code) {
    BubbleSprite* sprite = new BubbleSprite();
    if (sprite->init() && sprite->initLauncher(code)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

BubbleSprite* BubbleSprite::create(const std::vector<int>& codes) {
    BubbleSprite* sprite = new BubbleSprite();
    if (sprite->init() && sprite->initBoard(codes)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

BubbleSprite::~BubbleSprite() = default;

bool BubbleSprite::init() {
    if (!Node::init()) return false;
    // A tint or fade set on the bubble reaches its animal, overlay and attachment, which are
    // separate child sprites.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Builds the shot's form: the animal plus a tail and a shield, both hidden until playTailAction
// shows them. The tail lies one level lower, so it is drawn behind the animal.
bool BubbleSprite::initLauncher(int code) {
    const char* frame = frameNameForCode(code);
    m_pElfSprite = frameSprite(frame ? frame : "");
    addChild(m_pElfSprite, 1);

    m_pTailSprite = frameSprite("effect_tail_ready_0001.png");
    m_pTailSprite->setVisible(false);
    m_pTailSprite->setPosition(0.f, -100.f);
    addChild(m_pTailSprite, 0);

    m_pShieldSprite = frameSprite("energy_shield.png");
    m_pShieldSprite->setScale(0.25f);
    // Has to follow setScale, which sets both axes; the shield ends up 0.2 wide and 0.25 high.
    m_pShieldSprite->setScaleX(0.2f);
    m_pShieldSprite->setVisible(false);
    m_pShieldSprite->setPosition(0.f, 5.f);
    addChild(m_pShieldSprite, 1);

    m_iSpriteFlag = code;
    m_iPropType = 0;
    m_bActionPlaying = false;
    return true;
}

// The length of the list picks the form: none is a placeholder, one is an overlay alone, two or
// more are an animal under an overlay. A list of 2 and CELL_FROZEN gives the yazi.png animal below
// the ice; codes after the second are ignored.
bool BubbleSprite::initBoard(const std::vector<int>& codes) {
    m_iPropType = 0;
    m_bActionPlaying = false;
    if (codes.empty()) return true;  // invisible placeholder (ceiling anchors)

    if (codes.size() >= 2) {
        const char* animal = frameNameForCode(codes[0]);
        m_pElfSprite = frameSprite(animal ? animal : "");
        addChild(m_pElfSprite, 1);
        m_iSpriteFlag = codes[0];
        const char* overlay = frameNameForCode(codes[1]);
        setOverlay(overlay ? overlay : "", codes[1]);
        return true;
    }

    // Marks a bubble without an animal; playElfAnimation answers nullptr for it.
    m_iSpriteFlag = -1;
    const char* overlay = frameNameForCode(codes[0]);
    setOverlay(overlay ? overlay : "", codes[0]);
    // The bomb has frames too but rests on its still picture here; its loop starts in
    // playBuffAction.
    if (codes[0] == CELL_FROZEN || codes[0] == CELL_NEEDLE || codes[0] == CELL_SWIRL) {
        if (ActionInterval* loop = getBuffAnimation(codes[0])) {
            loop->setTag(kTagOverlayLoop);
            m_pBuffSprite->runAction(loop);
        }
    }
    return true;
}

void BubbleSprite::setOverlay(const char* frame, int buffType) {
    // One overlay at a time, with or without an animal layer: a second one
    // stacked over an orphaned first would be drawn but never reached again.
    // In play the ice changes only ever reach bubbles with an animal.
    clearOverlay();
    m_iBuffType = buffType;
    // Level 2 puts the overlay above the animal (1) and below the ice particles (3) and
    // attachments (4).
    m_pBuffSprite = frameSprite(frame);
    addChild(m_pBuffSprite, 2);
}

// The pointer is reset because the removal can free the sprite, and a second call then does
// nothing. m_iBuffType keeps its old value, so m_pBuffSprite is what tells whether there is an
// overlay.
void BubbleSprite::clearOverlay() {
    if (m_pBuffSprite) {
        m_pBuffSprite->removeFromParentAndCleanup(true);
        m_pBuffSprite = nullptr;
    }
}

// The one attachment slot serves both the picture a swirl pulls in and the prop icon of
// setPropType, so whoever fills it empties it first.
void BubbleSprite::removeAttachment() {
    if (m_pAttachSprite) {
        m_pAttachSprite->removeFromParentAndCleanup(true);
        m_pAttachSprite = nullptr;
    }
}

// Only builds the animation; the caller runs it. Bubbles without an animal and unknown expressions
// give nullptr, which also keeps both table indexes in range.
ActionInterval* BubbleSprite::playElfAnimation(int expression) {
    if (m_iSpriteFlag < 0 || m_iSpriteFlag > 5 || expression < 0 || expression > 3) return nullptr;
    char pattern[96];
    // The doubled percent sign survives this formatting as the frame number's placeholder: flag 0
    // with expression 1 gives "Bird/Smile/Smile%04d.png".
    std::snprintf(pattern, sizeof pattern, "%s/%s/%s%%04d.png", kAnimalFolders[m_iSpriteFlag], kExpressions[expression],
                  kExpressions[expression]);
    return frameAnimate(pattern, 1, 6, 0.1f);
}

void BubbleSprite::removeBuf() { clearOverlay(); }

void BubbleSprite::clearActionPlaying() { m_bActionPlaying = false; }

void BubbleSprite::playBuffAction(int colour) {
    // -1 is allowed and means no colour; it matters to the swirl alone, which then pulls nothing
    // in.
    if (colour < -1 || colour > 5) return;
    // Stops actions on the bubble node itself; those of its child sprites run on. The scale is
    // reset in case an action was cut off half-way.
    stopAllActions();
    setScale(1.f);
    m_bActionPlaying = true;
    if (!m_pBuffSprite) return;

    switch (m_iBuffType) {
        case CELL_BOMB:
            if (ActionInterval* loop = getBuffAnimation(CELL_BOMB)) m_pBuffSprite->runAction(loop);
            break;
        case CELL_NEEDLE:
            // The needle swells to 1.3 and the cobweb below shrinks to 0.9. Both are back at 1
            // after 0.2 s, and the callback then lowers the playing flag.
            m_pBuffSprite->runAction(Sequence::create(
                ScaleTo::create(0.1f, 1.3f), ScaleTo::create(0.1f, 1.0f),
                CallFunc::create(this, callfunc_selector(BubbleSprite::clearActionPlaying)), nullptr));
            break;
        case CELL_COBWEB:
            m_pBuffSprite->runAction(Sequence::create(
                ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.1f, 1.0f),
                CallFunc::create(this, callfunc_selector(BubbleSprite::clearActionPlaying)), nullptr));
            break;
        case CELL_SWIRL: {
            // Without a colour there is no frame name to pass on below.
            if (colour == -1) break;
            removeAttachment();
            m_pAttachSprite = frameSprite(frameNameForCode(colour));
            // Hung by the middle of its top edge, the picture circles the swirl's centre once
            // while it shrinks to nothing, as if sucked in. It stays attached at scale 0 until
            // removeAttachment is called.
            m_pAttachSprite->setAnchorPoint(Vec2(0.5f, 1.0f));
            addChild(m_pAttachSprite, 4);
            m_pAttachSprite->runAction(Spawn::create(RotateBy::create(1.f, 360.f),
                                                     ScaleTo::create(1.f, 0.f), nullptr));
            break;
        }
        default:
            break;
    }
}

void BubbleSprite::addRupture() {
    if (m_pElfSprite) clearOverlay();
    setOverlay("buff_frozen_rupture.png", CELL_CRACKED_ICE);
}

// Turns the bubble into a shelled one with a burst of ice. The particles are optional: if none can
// be made, the shell still goes on. With the type CELL_SHELL, playLeisureAction may now wobble it.
void BubbleSprite::addBubble() {
    if (m_pElfSprite) clearOverlay();
    m_iBuffType = CELL_SHELL;
    if (ParticleSystem* ice = ParticleManager::shareParticleManager()->particleWithType(PARTICLE_ICE_BREAK)) {
        ice->setPosition(0.f, 0.f);
        addChild(ice, 3);
    }
    setOverlay("bubble.png", CELL_SHELL);
}

void BubbleSprite::playTailAction() {
    // Board bubbles are built without tail and shield, so the call does nothing for them.
    if (!m_pTailSprite || !m_pShieldSprite) return;
    m_pTailSprite->setVisible(true);
    m_pShieldSprite->setVisible(true);
    // A second call restarts the tail from its ready frames instead of running two animations on
    // one sprite.
    m_pTailSprite->stopAllActions();
    Animate* ready = frameAnimate("effect_tail_ready_%04d.png", 1, 8, 0.07f);
    CallFunc* then = CallFunc::create(this, callfunc_selector(BubbleSprite::playTailAnimateRepeatAction));
    // The ready frames play once and the callback then starts the endless loop. If they are
    // missing, the callback runs alone and the loop still starts.
    if (ready) m_pTailSprite->runAction(Sequence::create(ready, then, nullptr));
    else m_pTailSprite->runAction(then);
}

void BubbleSprite::playTailAnimateRepeatAction() {
    if (!m_pTailSprite) return;
    if (Animate* go = frameAnimate("effect_tail_go_%04d.png", 1, 8, 0.07f))
        m_pTailSprite->runAction(RepeatForever::create(go));
}

void BubbleSprite::playLeisureAction() {
    // The idle wobble is for shells alone, and the flag keeps it from starting over a bump or
    // another wobble, as both would change the same sprite.
    if (!m_pBuffSprite || m_bActionPlaying || m_iBuffType != CELL_SHELL) return;
    m_bActionPlaying = true;
    // Width and height change in opposite directions, and the last step returns to exactly 1, so
    // repeated wobbles do not add up.
    m_pBuffSprite->runAction(Sequence::create(
        ScaleTo::create(0.15f, 1.05f, 0.95f), ScaleTo::create(0.15f, 0.95f, 1.05f),
        ScaleTo::create(0.15f, 1.f, 1.f),
        CallFunc::create(this, callfunc_selector(BubbleSprite::playLeisureActionCallBack)), nullptr));
}

void BubbleSprite::playLeisureActionCallBack() { m_bActionPlaying = false; }

ActionInterval* BubbleSprite::makeBump(float angle, float distance) {
    // 0° points straight up, 90° to the right (the shot's rotation). Both legs
    // are absolute: a bump always goes out from the rest point and back to it.
    const float theta = angle * 3.14f / 180.f;
    // Sine goes to x and cosine to y because 0 degrees is up: angle 90 with distance 10 gives
    // about (10, 0). Out and back take 0.14 s together.
    const Vec2 offset(std::sin(theta) * distance, std::cos(theta) * distance);
    ActionInterval* bump = Sequence::create(MoveTo::create(0.07f, kLayerRest + offset),
                                            MoveTo::create(0.07f, kLayerRest), nullptr);
    bump->setTag(kTagBump);
    return bump;
}

// A bump restarted while one runs would otherwise set out from wherever the
// last one had got to and, being a there-and-back, come home there: the
// animal and its shell would creep off their rest point shot after shot.
void BubbleSprite::restartBump(Sprite* layer) {
    // Stops the tagged bump and nothing else, so a frame loop on the same overlay keeps running.
    layer->stopActionByTag(kTagBump);
    layer->setPosition(kLayerRest);
}

void BubbleSprite::playCollisionAction(float angle) {
    bump(angle, 10.f, false);
}

void BubbleSprite::playCollisionerAction(float angle) {
    bump(angle, 40.f, true);
}

// Bumps animal and overlay side by side, each with its own action from makeBump, so they move as
// one. stopOverlay is set for the shot itself: it ends whatever the overlay was playing, while a
// struck bubble's overlay keeps its frame loop.
void BubbleSprite::bump(float angle, float distance, bool stopOverlay) {
    if (m_pElfSprite) {
        m_pElfSprite->stopAllActions();
        // The shot's own bump leaves the animal's scale alone.
        if (!stopOverlay) m_pElfSprite->setScale(1.f);
        m_pElfSprite->setPosition(kLayerRest);
        m_pElfSprite->runAction(makeBump(angle, distance));
    }
    if (m_pBuffSprite) {
        if (stopOverlay) {
            m_pBuffSprite->stopAllActions();
            m_pBuffSprite->setScale(1.f);  // an idle wobble stopped half-way would stay squashed
        } else {
            restartBump(m_pBuffSprite);
        }
        // Holds off playLeisureAction until the callback at the end of the bump lowers the flag
        // again.
        m_bActionPlaying = true;
        ActionInterval* run = Sequence::create(
            makeBump(angle, distance),
            CallFunc::create(this, callfunc_selector(BubbleSprite::clearActionPlaying)), nullptr);
        // The tag inside makeBump sits on the inner sequence, which the sprite does not run
        // directly. The outer one needs it as well, or restartBump would not find it.
        run->setTag(kTagBump);
        m_pBuffSprite->setPosition(kLayerRest);  // also after stopAllActions above
        m_pBuffSprite->runAction(run);
    }
}

// Blends the animal into the prop over 0.5 s: the prop's picture fades in on top while the animal
// fades out, then setPropTypeCallBack puts the picture on the animal sprite itself. A value
// outside the range just clears the prop type.
void BubbleSprite::setPropType(PROP_TYPE prop) {
    if (prop < PROP_THROUGH || prop > PROP_GIANT) {
        m_iPropType = 0;
        return;
    }
    m_iPropType = prop;
    if (!m_pElfSprite) return;

    removeAttachment();
    // The giant prop keeps the bubble's own picture. For the others the prop's value is the index,
    // so kPropIcons has to follow the order of PROP_TYPE.
    const char* picture = (prop == PROP_GIANT) ? frameNameForCode(m_iSpriteFlag) : kPropIcons[prop];
    m_pAttachSprite = frameSprite(picture ? picture : "");
    m_pAttachSprite->setOpacity(0);
    addChild(m_pAttachSprite, 4);
    m_pAttachSprite->runAction(FadeIn::create(0.5f));
    // Also drops the pending callback of an earlier prop change, so that it cannot cut this blend
    // short.
    m_pElfSprite->stopAllActions();
    m_pElfSprite->runAction(Sequence::create(
        FadeOut::create(0.5f),
        CallFunc::create(this, callfunc_selector(BubbleSprite::setPropTypeCallBack)), nullptr));
}

void BubbleSprite::setPropTypeCallBack() {
    removeAttachment();
    if (m_iPropType == 0 || !m_pElfSprite) return;
    const char* picture = (m_iPropType == PROP_GIANT) ? frameNameForCode(m_iSpriteFlag)
                                                      : kPropIcons[m_iPropType];
    if (picture) {
        // If the frame is not loaded, the animal keeps its old picture and is still made visible
        // below.
        if (SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(picture))
            m_pElfSprite->setDisplayFrame(f);
    }
    // The fade left the sprite at opacity 0; without this the bubble would vanish together with
    // its attachment.
    m_pElfSprite->setOpacity(255);
}

void BubbleSprite::removeAnimalAciton() { removeAttachment(); }
