// Gameplay scene: what a bomb, cross or chain shot does where it would have
// landed (areas from the prop rules, then flashes, shakes, bolts and sounds),
// the clean-up call-backs that hand the cleared cells to the removal pipeline,
// and the board's descent speed while props hold it.
#include <box2d/box2d.h>
#include "BubbleSprite.h"
#include "GameGlobals.h"
#include "GameLayer.h"
#include "BoardBursts.h"
#include "GameLayerShared.h"
#include "PropRules.h"
#include "ShakeAction.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

// The call-back finds the chain's layer by this tag. Removing that one node takes away all the
// bolts and sparks, whose loops have no end of their own.
const int kTagChainLayer = 27;

// Cleared cells go to the matched set with their codes, and their code lists
// are emptied at once; sprites and bodies leave through the removal pipeline.
void takeCells(BubbleGrid& grid, std::vector<tagBubble>& same, const std::vector<CellRef>& cells) {
    for (const CellRef& ref : cells) {
        // A cell that is already empty is skipped, so one named by two lists is taken once. An
        // entry without codes must not end the matched set: callBackCreateParticleAndbody returns
        // early on it and would never reach the step that empties the set.
        if (!grid[ref.nRow][ref.nCol].vecFlag.empty()) takeCell(grid, ref.nRow, ref.nCol, same);
    }
}

BoardPoint toBoard(const Vec2& v) { return BoardPoint{v.x, v.y}; }

}  // namespace

// True means the effect has started and the shot is used up: collision and goOffAgainst then
// forget and remove it, and no bubble is placed. A through shot or a plain one reaches the default
// case and gives false.
bool GameLayer::propDetect(int col, int row) {
    if (!m_pShootSprite) return false;
    switch (m_pShootSprite->m_iPropType) {
        case PROP_BOMB: propBombEffect(col, row); return true;
        case PROP_CHAIN: propChainEffect(col, row); return true;
        case PROP_CROSS: propCrossEffect(col, row); return true;
        default: return false;
    }
}

// ---- bomb ------------------------------------------------------------------------

void GameLayer::propBombEffect(int col, int row) {
    m_vecSameBubble.clear();
    Vec2 c = calcCircleCenter(row, col);
    // The codes go now but the sprites only after the call-back, so the hold test there already
    // sees these cells as empty.
    takeCells(m_arrBubble, m_vecSameBubble, bombArea(m_arrBubble, m_nMaxRow, row, col, m_fScrollOffset));
    propAddBlinkWhiteBackGround();

    Sprite* blast = Sprite::createWithSpriteFrameName("bubble.png");
    blast->setOpacity(200);
    blast->setScale(2.f);
    blast->setPosition(c);
    addChild(blast, 3);
    blast->runAction(Sequence::create(
        Spawn::create(EaseSineIn::create(FadeOut::create(0.3f)), ScaleTo::create(0.3f, 8.f), nullptr),
        RemoveSelf::create(), nullptr));
    playSound("music/effect/PowerBomb.ogg");
    if (m_pBackground) m_pBackground->runAction(ShakeAction::create(0.4f, 10.f));
    bursts::shockwave(this, c, 150.f, 6);  // above the flash
    if (ParticleSystem* smoke = ParticleSystem::create("ParticleEffects/bomb.plist")) {
        smoke->setAutoRemoveOnFinish(true);
        smoke->setPosition(c);
        addChild(smoke, 3);
    }
    // The white flash takes 0.15 s to reach its peak, so the removal starts behind it. Until then
    // m_bCanShoot stays false and no new shot can be fired.
    scheduleOnce(schedule_selector(GameLayer::propBombEffectCallBack), 0.15f);
}

// Shared by the three call-backs: what lost its hold falls, the combo and the
// praise are counted, and everything leaves through the removal pipeline.
void GameLayer::propBombEffectCallBack(float) {
    // This fills m_vecFallBubble, so it has to run after the cells were emptied and before
    // createFallSpriteAnimal queues both lists.
    getVacantBubble();
    collisionExtraAtion(Vec2(270, 480), 0);
    playEliminateAchievementAction(0);
    createFallSpriteAnimal();
    // Firing shut the launcher, and collision returns early after a prop, so it is opened again
    // here.
    m_bCanShoot = true;
}

// ---- cross -----------------------------------------------------------------------

void GameLayer::propCrossEffect(int col, int row) {
    m_vecSameBubble.clear();
    Vec2 c = calcCircleCenter(row, col);
    takeCells(m_arrBubble, m_vecSameBubble, crossArea(m_arrBubble, m_nMaxRow, row, col, m_fScrollOffset));

    // The same beam is used twice, the second turned by 90 degrees to make the cross. Each starts
    // with no height and stretches to three times its own while it fades.
    for (float rotation : {0.f, 90.f}) {
        Sprite* line = Sprite::createWithSpriteFrameName("prop_cross_line.png");
        line->setPosition(c);
        line->setScaleY(0.f);
        line->setRotation(rotation);
        addChild(line, 3);
        line->runAction(Sequence::create(
            Spawn::create(ScaleTo::create(0.6f, 1.f, 3.f), EaseSineIn::create(FadeOut::create(0.6f)), nullptr),
            RemoveSelf::create(), nullptr));
    }
    bursts::crossSweep(this, c, 6);  // above the flash
    Sprite* cross = Sprite::createWithSpriteFrameName("prop_cross.png");
    cross->setPosition(c);
    addChild(cross, 3);
    // The Spawn lasts as long as its longer part: growth stops at 0.3 s, the fade at 0.4 s, and
    // only then is the sprite removed.
    cross->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(0.3f, 2.f), EaseSineIn::create(FadeOut::create(0.4f)), nullptr),
        RemoveSelf::create(), nullptr));
    scheduleOnce(schedule_selector(GameLayer::propCrossEffectCallBack), 0.3f);
    playSound("music/effect/Cross.ogg");
}

void GameLayer::propCrossEffectCallBack(float dt) {
    // The bomb flashes on impact, but here the flash waits for the call-back, so it starts
    // together with the removal.
    propAddBlinkWhiteBackGround();
    propBombEffectCallBack(dt);
}

// ---- chain -----------------------------------------------------------------------

void GameLayer::propChainEffect(int col, int row) {
    m_vecSameBubble.clear();
    // chainLists reads the neighbours from m_arrAroundBubble, which other steps such as
    // playCollisionAction overwrite, so it is filled for this cell first.
    getAroundBubble(row, col);
    Vec2 c = calcCircleCenter(row, col);
    std::vector<std::vector<CellRef>> lists = chainLists(m_arrBubble, m_arrAroundBubble, m_fScrollOffset);
    for (const std::vector<CellRef>& list : lists) takeCells(m_arrBubble, m_vecSameBubble, list);
    // Must be paired with the endMoveSpeedOverride in propChainEffectCallBack, or the chain's hold
    // on the speed would never be released.
    beginMoveSpeedOverride(SPEED_CHAIN);

    Layer* layer = Layer::create();
    layer->setContentSize(Size(540, 960));
    layer->setPosition(0, 0);
    addChild(layer, 4, kTagChainLayer);
    for (const std::vector<CellRef>& list : lists) {
        // Each list is drawn as one path from the shot: bolt k joins cell k-1 to cell k and sits
        // at their midpoint. From (100, 400) to (160, 440) that is (130, 420).
        Vec2 s = c;
        for (size_t k = 0; k < list.size(); ++k) {
            Vec2 e = calcCircleCenter(list[k].nRow, list[k].nCol);
            // Later links start their animation later, so the lightning seems to travel outwards:
            // the third link (k = 2) waits 0.1 s.
            float delay = static_cast<float>(k) * 0.05f;
            Sprite* bolt = Sprite::createWithSpriteFrameName("lighting001.png");
            bolt->setScaleY(chainBoltScaleY(toBoard(s), toBoard(e)));
            bolt->setPosition((s.x + e.x) * 0.5f, (s.y + e.y) * 0.5f);
            bolt->setRotation(chainBoltRotation(toBoard(s), toBoard(e)));
            layer->addChild(bolt);
            // An endless action cannot be a step of a Sequence, so the opening frames play once
            // and the call-back then starts the loop on the same node.
            bolt->runAction(Sequence::create(
                DelayTime::create(delay), frameAnimateOrWait("lighting%03d.png", 1, 4, 0.05f),
                CallFuncN::create(this, (SEL_CallFuncN)&GameLayer::repeatforeverAfterFirstAction), nullptr));
            Sprite* spark = Sprite::createWithSpriteFrameName("light01.png");
            spark->setPosition(e);
            layer->addChild(spark);
            spark->runAction(Sequence::create(
                DelayTime::create(delay), frameAnimateOrWait("light%02d.png", 1, 4, 0.05f),
                CallFuncN::create(this, (SEL_CallFuncN)&GameLayer::repeatforeverAfterFirstAction1), nullptr));
            s = e;
        }
    }

    Sprite* mark = Sprite::createWithSpriteFrameName("prop_chain.png");
    mark->setPosition(c);
    addChild(mark, 1);
    mark->runAction(Sequence::create(EaseSineIn::create(FadeOut::create(chainDuration(lists))), RemoveSelf::create(),
                                     nullptr));
    scheduleOnce(schedule_selector(GameLayer::propChainEffectCallBack), chainCallbackDelay(lists));
    playSound("music/effect/SuperThunder.ogg");
}

void GameLayer::repeatforeverAfterFirstAction(Node* node) {
    // The cast is unchecked: frameAnimateOrWait has to return an ActionInterval here, whichever
    // action it picks.
    if (node) node->runAction(RepeatForever::create(static_cast<ActionInterval*>(frameAnimateOrWait("lighting%03d.png", 5, 10, 0.05f))));
}

void GameLayer::repeatforeverAfterFirstAction1(Node* node) {
    if (node) node->runAction(RepeatForever::create(static_cast<ActionInterval*>(frameAnimateOrWait("light%02d.png", 5, 10, 0.05f))));
}

void GameLayer::propChainEffectCallBack(float dt) {
    propAddBlinkWhiteBackGround();
    endMoveSpeedOverride(SPEED_CHAIN);
    // The true also stops the actions of the layer's children, which ends the loops.
    removeChildByTag(kTagChainLayer, true);
    propBombEffectCallBack(dt);
}

// ---- white flash ---------------------------------------------------------------

void GameLayer::propAddBlinkWhiteBackGround() {
    Sprite* flash = Sprite::create();
    // The sprite has no texture, so the rectangle gives it its size: a plain sheet over the whole
    // 540 x 960 design area, tinted white.
    flash->setTextureRect(Rect(0, 0, 540, 960));
    flash->setColor(Color3B::WHITE);
    flash->setOpacity(0);
    flash->setPosition(270, 480);
    addChild(flash, 5);
    // Half-way to white: the prop's own rings, beams and pops still show through it.
    flash->runAction(Sequence::create(EaseSineIn::create(FadeTo::create(0.15f, 130)),
                                      EaseSineOut::create(FadeOut::create(0.15f)), RemoveSelf::create(), nullptr));
}

// ---- descent speed under props ----------------------------------------------------

void GameLayer::beginMoveSpeedOverride(int which) {
    // The three flags live in the scene, while the rules work on a SpeedOverrides. They are copied
    // in, changed by the call and written back; a flag left out on either side would lose its
    // override.
    SpeedOverrides on;
    on.timeStands = m_bTimeStands;
    on.recovery = m_bRecoveryForce;
    on.chain = m_bChainRunning;
    m_fMoveSpeed = startSpeedOverride(on, static_cast<SpeedOverride>(which), m_fMoveSpeed, m_fSavedMoveSpeed);
    m_bTimeStands = on.timeStands;
    m_bRecoveryForce = on.recovery;
    m_bChainRunning = on.chain;
}

void GameLayer::endMoveSpeedOverride(int which) {
    SpeedOverrides on;
    on.timeStands = m_bTimeStands;
    on.recovery = m_bRecoveryForce;
    on.chain = m_bChainRunning;
    // The result is worked out from the saved speed and the overrides still on, not from the
    // current m_fMoveSpeed, which an override may have set.
    m_fMoveSpeed = endSpeedOverride(on, static_cast<SpeedOverride>(which), m_fSavedMoveSpeed);
    m_bTimeStands = on.timeStands;
    m_bRecoveryForce = on.recovery;
    m_bChainRunning = on.chain;
}
