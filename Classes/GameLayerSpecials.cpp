// Gameplay scene: the special bubbles. The time bomb's clock (armed by a landing
// next to a bomb, a 60-second countdown, the explosion), the frozen ball's ice,
// the cobweb's wobble, the needle's pop and the swirl's swallow. What each does
// to the board is decided in SpecialRules; here it is shown and heard.
#include <cstdio>
#include "BubbleSprite.h"
#include "GameGlobals.h"
#include "GameLayer.h"
#include "GameLayerShared.h"
#include "SpecialRules.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
const int kTagBombClock = 31;
const int kTagBombClockLabel = 32;
const Vec2 kScreenCentre(270, 480);

}  // namespace

// ---- time bomb ------------------------------------------------------------------

void GameLayer::bombDetect() {
    // A running clock is never restarted or extended.
    if (m_bBombClock || !landingArmsBomb(m_arrAroundBubble)) return;
    m_bBombClock = true;

    Sprite* clock = frameSprite("buff_bomb_effect_clock.png");
    clock->setPosition(kScreenCentre);
    addChild(clock, 2, kTagBombClock);
    LabelAtlas* label = LabelAtlas::create("60", "fonts/digital_delay_time.png", 23, 26, '0');
    if (label) {
        label->setPosition(40, 50);
        label->setScale(1.5f);
        clock->addChild(label, 0, kTagBombClockLabel);
    }
    // A shake to draw the eye, then off to the lower right corner where it stays.
    FiniteTimeAction* shake = Repeat::create(
        Sequence::create(RotateTo::create(0.1f, 15.f), RotateTo::create(0.1f, -15.f), nullptr), 2);
    BezierConfig path;
    path.controlPoint_1 = Vec2(540, 480);
    path.controlPoint_2 = Vec2(450, 480);
    path.endPosition = Vec2(480, 120);
    clock->runAction(Sequence::create(
        shake, RotateTo::create(0.1f, 0.f),
        Spawn::create(BezierTo::create(1.f, path), ScaleTo::create(1.f, 0.4f), nullptr), nullptr));

    for (const tagBomb& bomb : m_vecBomb) {
        if (bomb.nRow < 0 || bomb.nRow >= BOARD_ROWS || bomb.nCol < 0 || bomb.nCol >= BOARD_COLS) continue;
        if (BubbleSprite* sprite = m_arrBubbleSprite[bomb.nRow][bomb.nCol]) sprite->playBuffAction(-1);
    }
}

void GameLayer::refreshBombDelayTime(float) {
    bool held = m_bIsVictory || m_bIsFailure || m_bPaused || m_bTimeStands || m_bChainRunning;
    if (held || !m_bBombClock) return;
    int live = countLiveBombs(m_arrBubble, m_vecBomb);
    engine::log("bomb %d- size %d", live, static_cast<int>(m_vecBomb.size()));
    BombTick tick = bombClockTick(m_bBombClock, m_iBombDelayTime, held, live);
    if (tick == BOMB_TICK_DISARMED) {
        removeChildByTag(kTagBombClock, true);
        return;
    }
    if (tick == BOMB_TICK_NONE) return;
    playSound("music/effect/Clockbomb.ogg");
    if (Node* clock = getChildByTag(kTagBombClock))
        if (LabelAtlas* label = dynamic_cast<LabelAtlas*>(clock->getChildByTag(kTagBombClockLabel))) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", m_iBombDelayTime);
            label->setString(text);
            label->setPosition(bombLabelX(m_iBombDelayTime), 50);
        }
    if (tick == BOMB_TICK_EXPLODED) bombEffect(this, nullptr);
}

void GameLayer::bombEffect(Node*, void*) {
    m_bCanShoot = false;
    Sprite* blast = frameSprite("bomb_effect_0001.png");
    blast->setPosition(kScreenCentre);
    addChild(blast, 3);
    // Without its frames the blast still takes its time, so the loss comes as late.
    FiniteTimeAction* play = frameAnimateOrWait("bomb_effect_%04d.png", 1, 8, 0.08f);
    blast->runAction(Sequence::create(
        play, DelayTime::create(0.4f), CallFunc::create([this]() { bombEffectCallBack(this, nullptr); }),
        FadeOut::create(1.2f), RemoveSelf::create(), nullptr));
    playSound("music/effect/bomb.ogg");
}

bool GameLayer::bombEffectCallBack(Node*, void*) {
    removeChildByTag(kTagBombClock, true);
    m_bBombExploded = true;
    return true;
}

// ---- frozen ball and cracked ice -----------------------------------------------

void GameLayer::initFrozenRuption() {
    // Runs before the board's sprites exist: they are built from the cracked codes.
    crackAroundFrozen(m_arrBubble, m_vecFrozen);
}

void GameLayer::frozenDetect(int col, int row) {
    if (!freezeLandingCell(m_arrBubble, row, col, m_arrAroundBubble)) return;
    if (BubbleSprite* sprite = m_arrBubbleSprite[row][col]) sprite->addRupture();
}

// ---- cobweb, needle, swirl -------------------------------------------------------

void GameLayer::cobWebDetect() {
    auto hasSprite = [this](const tagBubble& cell) { return m_arrBubbleSprite[cell.nRow][cell.nCol] != nullptr; };
    for (int slot : slotsWithTopCode(m_arrAroundBubble, CELL_COBWEB, hasSprite)) {
        const tagBubble& web = m_arrAroundBubble[slot];
        m_arrBubbleSprite[web.nRow][web.nCol]->playBuffAction(-1);
    }
}

bool GameLayer::needleDetect(int col, int row) {
    if (!isBoardCell(row, col)) return false;
    getAroundBubble(row, col);
    auto hasSprite = [this](const tagBubble& cell) { return m_arrBubbleSprite[cell.nRow][cell.nCol] != nullptr; };
    LandingOutcome outcome = landingReaction(m_arrAroundBubble, !m_vecSameBubble.empty(), hasSprite);
    if (outcome.reaction != LANDING_NEEDLE) return false;
    const tagBubble& needle = m_arrAroundBubble[outcome.slot];
    m_arrBubbleSprite[needle.nRow][needle.nCol]->playBuffAction(-1);
    // The shot leaves like a bubble that lost its hold: it drops and bursts.
    tagBubble shot = m_arrBubble[row][col];
    shot.nRow = row;
    shot.nCol = col;
    m_vecFallBubble.push_back(shot);
    m_iComboCount = 0;
    return true;
}

bool GameLayer::magneticDetect(int col, int row) {
    if (!isBoardCell(row, col)) return false;
    LandingOutcome outcome = landingReaction(m_arrAroundBubble, !m_vecSameBubble.empty());
    if (outcome.reaction != LANDING_SWIRL) return false;
    const tagBubble& swirl = m_arrAroundBubble[outcome.slot];
    int colour = m_arrBubble[row][col].vecFlag.empty() ? -1 : m_arrBubble[row][col].vecFlag.front();
    // A swirl without a sprite still swallows the shot; there is just nothing to spin.
    if (BubbleSprite* sprite = m_arrBubbleSprite[swirl.nRow][swirl.nCol]) sprite->playBuffAction(colour);
    m_iComboCount = 0;
    m_arrBubble[row][col].vecFlag.clear();
    if (BubbleSprite* shot = m_arrBubbleSprite[row][col]) {
        m_arrBubbleSprite[row][col] = nullptr;
        removeSpriteFromScene(shot);
    }
    return true;
}
