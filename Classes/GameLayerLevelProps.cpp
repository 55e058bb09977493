// Gameplay scene: the three level props. Time stop and recovery hold the board
// for 4.8 s and 5 s with a looping sound each; clean-up blows the clouds away.
#include "GameGlobals.h"
#include "GameLayer.h"
#include "GameLayerShared.h"
#include "PropRules.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"

using namespace engine;

namespace {

const int kTagClock = 22, kTagClockHand = 23, kTagClockDial = 34, kTagShield = 24, kTagHint = 42;
// Looping effects keep their sound id in the settings store, where the call-back that ends them finds it.
const char* const kClockKey = "CLOCKMUSICID";
const char* const kRecoveryKey = "RECOVERYMUSICID";

void startPropLoopSound(const char* file, const char* key) {
    if (!g_bAllowedVoice) return;
    unsigned int id = AudioEngine::getInstance()->playEffect(file, true);
    UserDefault::getInstance()->setIntegerForKey(key, static_cast<int>(id));
}

}  // namespace

// ---- time stop ---------------------------------------------------------------------

void GameLayer::useTimeStands() {
    if (!m_bGameRunning || m_bTimeStands || m_bRecoveryForce) return;
    --g_iProp_TimeStands;
    playPropTitleAction(PROP_TIMESTANDS);

    Sprite* clock = frameSprite("props_effect_time_clock.png");
    clock->setOpacity(125);
    clock->setScale(1.3f);
    clock->setPosition(270, 680);
    addChild(clock, 0, kTagClock);
    clock->runAction(RepeatForever::create(Sequence::create(
        Spawn::create(ScaleTo::create(1.5f, 3.f), FadeOut::create(0.8f), nullptr), ScaleTo::create(0.f, 1.3f),
        FadeTo::create(0.f, 255), nullptr)));
    // The pulsing face is a ripple that fades each beat: a steady face keeps the hand on a dial.
    Sprite* dial = frameSprite("props_effect_time_clock.png");
    dial->setOpacity(210);
    dial->setScale(1.3f);
    dial->setPosition(270, 680);
    addChild(dial, 0, kTagClockDial);
    Sprite* hand = frameSprite("props_effect_time_clockhands.png");
    hand->setAnchorPoint(Vec2(0.1f, 0.5f));
    hand->setRotation(-90.f);
    hand->setOpacity(125);
    hand->setPosition(270, 680);
    addChild(hand, 0, kTagClockHand);
    hand->runAction(RepeatForever::create(RotateBy::create(1.5f, 360.f)));

    beginMoveSpeedOverride(SPEED_TIMESTANDS);
    scheduleOnce(schedule_selector(GameLayer::useTimeStandsCallBack), kTimeStandsSeconds);
    startPropLoopSound("music/effect/Clock.ogg", kClockKey);
}

void GameLayer::useTimeStandsCallBack(float) {
    stopPropLoopSound(kClockKey);
    removeChildByTag(kTagClock, true);
    removeChildByTag(kTagClockDial, true);
    removeChildByTag(kTagClockHand, true);
    endMoveSpeedOverride(SPEED_TIMESTANDS);
}

// ---- recovery ------------------------------------------------------------------------

void GameLayer::useRecoveryForce() {
    if (!m_bGameRunning || m_bTimeStands || m_bRecoveryForce) return;
    --g_iProp_RecoveryForce;
    playPropTitleAction(PROP_RECOVERY);

    Sprite* shield = frameSprite("energy_shield.png");
    shield->setPosition(270, 280);
    addChild(shield, 0, kTagShield);
    shield->runAction(RepeatForever::create(Sequence::create(
        Spawn::create(MoveBy::create(2.f, Vec2(0, 200)), ScaleTo::create(2.f, 1.5f), FadeOut::create(2.f), nullptr),
        MoveBy::create(0.f, Vec2(0, -100)), ScaleTo::create(0.f, 1.f), FadeTo::create(0.f, 255), nullptr)));

    beginMoveSpeedOverride(SPEED_RECOVERY);
    scheduleOnce(schedule_selector(GameLayer::useRecoveryForceCallBack), kRecoverySeconds);
    startPropLoopSound("music/effect/Recovery.ogg", kRecoveryKey);
}

void GameLayer::useRecoveryForceCallBack(float) {
    removeChildByTag(kTagShield, true);
    endMoveSpeedOverride(SPEED_RECOVERY);
    stopPropLoopSound(kRecoveryKey);
}

// A looping sound is stopped once: its id is cleared with it, so a later stop
// (the scene leaving after the prop ended) cannot hit a new sound with a reused id.
void GameLayer::stopPropLoopSound(const char* key) {
    UserDefault* settings = UserDefault::getInstance();
    int id = settings->getIntegerForKey(key, 0);
    // Id 0 stands for no sound, both as the default for a missing key and as the cleared value.
    if (id > 0) AudioEngine::getInstance()->stopEffect(static_cast<unsigned int>(id));
    if (settings->isKeyExist(key)) settings->setIntegerForKey(key, 0);
}

void GameLayer::onExit() {
    // Scheduled call-backs die with the scene, so the ones that would stop the
    // loops never come: stop them here.
    if (m_bTimeStands) stopPropLoopSound(kClockKey);
    if (m_bRecoveryForce) stopPropLoopSound(kRecoveryKey);
    Layer::onExit();
}

// ---- clean-up ---------------------------------------------------------------------------

void GameLayer::useCleanUp() {
    if (!m_bGameRunning) return;
    if (!m_bHasObstacle) {
        showCleanUpHint();
        return;
    }
    engine::srand(static_cast<unsigned int>(engine::timeNow()));
    --g_iProp_CleanUp;
    playPropTitleAction(PROP_CLEANUP);
    m_bHasObstacle = false;
    clearCloudsKey();
    playSound("music/effect/Wind.ogg");

    Node* clouds = getChildByTag(kTagCloudLayer);
    if (clouds) {
        std::vector<Node*> children(clouds->getChildren().begin(), clouds->getChildren().end());
        for (Node* cloud : children) {
            float d = static_cast<float>(engine::rand() % 20 - 10);
            // Mirrored clouds leave to the right, the others to the left.
            Vec2 by = cloud->getRotationY() == 180.f ? Vec2(540, d) : Vec2(-540, -d);
            cloud->stopAllActions();
            cloud->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(1.f, by), RemoveSelf::create(),
                                              nullptr));
        }
        Sprite* gust = frameSprite("prop_cleanup_effect_0001.png");
        gust->setPosition(270, 580);
        clouds->addChild(gust, 2);
        FiniteTimeAction* play = frameAnimateOrWait("prop_cleanup_effect_%04d.png", 1, 15, 0.08f);
        gust->runAction(Sequence::create(play, RemoveSelf::create(), nullptr));
    }
    scheduleOnce(schedule_selector(GameLayer::useCleanUpCallBack), 1.2f);
}

void GameLayer::useCleanUpCallBack(float) { removeChildByTag(kTagCloudLayer, true); }

// Without clouds the clean-up shows the level-start hint "dialog_0_1.png"
// instead: the same picture, place and timing as the start sequence's hint.
void GameLayer::showCleanUpHint() {
    // The tag marks a hint still on screen, so repeated presses during its 6 s (0.5 + 5 + 0.5) do
    // not stack.
    if (getChildByTag(kTagHint)) return;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame("dialog_0_1.png");
    SpriteFrame* back = SpriteFrameCache::getInstance()->findSpriteFrame("dialog_back.png");
    if (!frame || !back) {
        engine::log("hint picture dialog_0_1.png is missing");
        return;
    }
    Sprite* dialog = Sprite::createWithSpriteFrame(back);
    dialog->setOpacity(0);
    dialog->setPosition(160, 182);
    Sprite* picture = Sprite::createWithSpriteFrame(frame);
    picture->setAnchorPoint(Vec2(0, 0));
    picture->setPosition(13, 29.5f);
    picture->setOpacity(0);
    dialog->addChild(picture);
    // The picture runs the same fades itself instead of relying on the dialog's to reach it. It
    // needs no removal step, as it goes with the dialog.
    picture->runAction(Sequence::create(FadeIn::create(0.5f), DelayTime::create(5.f), FadeOut::create(0.5f), nullptr));
    dialog->runAction(Sequence::create(FadeIn::create(0.5f), DelayTime::create(5.f), FadeOut::create(0.5f),
                                       RemoveSelf::create(), nullptr));
    addChild(dialog, 4, kTagHint);
}
