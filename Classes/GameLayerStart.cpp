// Gameplay scene: the start of a level (ready and go, then touches and menus
// on), the hint picture some levels show a few seconds in, and the idle wobble
// of bubbles in their shells.
#include <cstdio>
#include "BubbleSprite.h"
#include "FlowRules.h"
#include "GameGlobals.h"
#include "GameLayer.h"
#include "GameLayerShared.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

using namespace engine;

namespace {
// The callbacks find their sign again by these tags, so each must differ from the tags of the
// scene's other children.
const int kReadySignTag = 3;
const int kGoSignTag = 4;
const int kHintTag = 42;

Vec2 windowCentre() {
    Size win = windowSize();
    return Vec2(win.width * 0.5f, win.height * 0.5f);
}
}  // namespace

// ---- ready and go -------------------------------------------------------------

void GameLayer::ready() {
    // The sign grows from scale 0.2 to 0.7 in 0.7 seconds and rests for 0.3, so readyCallBack
    // takes it away one second after it appears.
    Sprite* sign = frameSprite("ready.png");
    sign->setPosition(windowCentre());
    sign->setScale(0.2f);
    addChild(sign, 4, kReadySignTag);
    sign->runAction(Sequence::create(EaseBackInOut::create(ScaleTo::create(0.7f, 0.7f)), DelayTime::create(0.3f),
                                     CallFunc::create(this, callfunc_selector(GameLayer::readyCallBack)), nullptr));
    playSound("music/effect/Ready.ogg");
}

// Removing the sign is all that happens here: go() is not chained from it and needs its own call.
void GameLayer::readyCallBack() { removeChildByTag(kReadySignTag, true); }

void GameLayer::go() {
    Sprite* sign = frameSprite("go.png");
    sign->setPosition(windowCentre());
    sign->setScale(0.2f);
    addChild(sign, 4, kGoSignTag);
    sign->runAction(Sequence::create(EaseBackInOut::create(ScaleTo::create(0.7f, 0.7f)),
                                     CallFunc::create(this, callfunc_selector(GameLayer::goCallBack)), nullptr));
    playSound("music/effect/Go.ogg");
}

// Runs when the go sign has finished growing, 0.7 seconds after go(). Input, menus and the running
// flag are switched on together here, and the hint's six seconds count from this moment, not from
// the level's load.
void GameLayer::goCallBack() {
    setShooterTouch(true);
    setPlayMenusEnabled(true);
    m_bGameRunning = true;
    removeChildByTag(kGoSignTag, true);
    scheduleOnce(schedule_selector(GameLayer::playDialogAction), 6.0f);
}

// ---- hint picture -------------------------------------------------------------

void GameLayer::playDialogAction(float) {
    if (levelHasHint(m_iStoryIndex, m_iLevelNum)) displayTargetDialog(m_iStoryIndex, m_iLevelNum);
}

void GameLayer::displayTargetDialog(int story, int level) {
    // The tag doubles as a guard: while one hint is still a child of the scene, a second call does
    // nothing.
    if (getChildByTag(kHintTag)) return;
    // Two ints of at most 11 characters each, the fixed text and the final zero need 35 bytes, so
    // 48 hold any pair.
    char name[48];
    std::snprintf(name, sizeof name, "dialog_%d_%d.png", story, level);
    // An empty frame would show the hint's frame around nothing.
    if (!SpriteFrameCache::getInstance()->findSpriteFrame(name)) {
        engine::log("hint picture %s missing: no hint shown", name);
        return;
    }
    Sprite* back = frameSprite("dialog_back.png");
    back->setOpacity(0);
    back->setPosition(160, 182);
    Sprite* picture = frameSprite(name);
    // With the anchor in its lower left corner, the picture's position is the offset of that
    // corner inside the frame.
    picture->setAnchorPoint(Vec2(0, 0));
    picture->setPosition(13, 29.5f);
    picture->setOpacity(0);
    back->addChild(picture);
    // Frame and picture each run their own fade with equal times, 0.5 + 5 + 0.5 = 6 seconds.
    // Change both together or one outlasts the other.
    picture->runAction(
        Sequence::create(FadeIn::create(0.5f), DelayTime::create(5.0f), FadeOut::create(0.5f), nullptr));
    back->runAction(Sequence::create(FadeIn::create(0.5f), DelayTime::create(5.0f), FadeOut::create(0.5f),
                                     CallFuncN::create(this, (SEL_CallFuncN)&GameLayer::removeActionFinishedSprite),
                                     nullptr));
    addChild(back, 3, kHintTag);
}

// ---- idle wobble --------------------------------------------------------------

void GameLayer::playSpriteLeisureAction(float) {
    engine::srand(static_cast<unsigned int>(engine::timeNow()));
    // Five independent draws: the same cell may come up twice and unsuitable cells are not
    // redrawn, so a call wobbles from none to five bubbles.
    for (int i = 0; i < 5; ++i) {
        int row = pickLeisureRow(m_nMinRow, m_nMaxRow, engine::rand());
        int col = engine::rand() % BOARD_COLS;
        // Bounds that hold no row (an unloaded or cleared board) pick nothing.
        if (row < 0) continue;
        // Exactly two codes are required, so empty cells and plain one-code bubbles are passed
        // over.
        if (m_arrBubble[row][col].vecFlag.size() != 2) continue;
        if (BubbleSprite* sprite = m_arrBubbleSprite[row][col]) sprite->playLeisureAction();
    }
}
