// Gameplay scene: what a landing does to the board. The same-colour match with
// the thawing of cracked ice, the hold test, the bump, and the two-step removal
// pipeline that every clearing rule goes through.
#include <box2d/box2d.h>
#include "BoardRules.h"
#include "BubbleSprite.h"
#include "GameGlobals.h"
#include "GameLayer.h"
#include "BoardBursts.h"
#include "GameLayerShared.h"
#include "ParticleManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
// Only the position counts; the flags may differ between two records of one cell.
bool sameCell(const tagBubble& a, const tagBubble& b) { return a.nRow == b.nRow && a.nCol == b.nCol; }
}  // namespace

// Fills m_vecSameBubble with the group around the landing cell. A group under three is dropped at
// once, since the removal steps treat a non-empty list as a match to clear.
void GameLayer::setSameBubble(int colour, int row, int col) {
    m_vecSameBubble = collectSameColour(m_arrBubble, colour, row, col, m_nMinRow, m_nMaxRow);
    if (m_vecSameBubble.size() < 3) {
        m_vecSameBubble.clear();
        return;
    }
    frozenAfterSameDetect();
    // The cells empty now so that a later getVacantBubble() finds what hung from the group. The
    // sprites stay in their slots until the queued steps take them.
    for (const tagBubble& entry : m_vecSameBubble) m_arrBubble[entry.nRow][entry.nCol].vecFlag.clear();
}

void GameLayer::frozenAfterSameDetect() {
    // The size test came first: a matched cracked-ice bubble thaws into an
    // ordinary one and stays, the rest of its group is cleared.
    for (const tagBubble& entry : thawCrackedIce(m_arrBubble, m_vecSameBubble)) {
        BubbleSprite* sprite = isBoardCell(entry.nRow, entry.nCol) ? m_arrBubbleSprite[entry.nRow][entry.nCol] : nullptr;
        if (sprite) sprite->addBubble();
        playSound("music/effect/Ice.ogg");
    }
}

// Runs after every landing that reaches playCollisionAction(), matched or not: with both lists
// empty it just opens the launcher again.
bool GameLayer::cleanTheSameBubble(Node*, void*) {
    createFallSpriteAnimal();
    m_bCanShoot = true;
    return true;
}

// Matched entries are queued before falling ones, and that order matters:
// callBackCreateParticleAndbody() treats an entry as matched while m_vecSameBubble is non-empty,
// and the last matched entry empties it.
void GameLayer::createFallSpriteAnimal() {
    m_iRemoveCount = static_cast<int>(m_vecSameBubble.size());
    if (m_iRemoveCount > 0) playSound("music/effect/Pop.ogg");
    for (const tagBubble& entry : m_vecSameBubble) queueRemoval(entry);
    for (const tagBubble& entry : m_vecFallBubble) {
        engine::log("row:%d, col:%d, min:%d, max:%d", entry.nRow, entry.nCol, m_nMinRow, m_nMaxRow);
        queueRemoval(entry);
    }
}

void GameLayer::queueRemoval(const tagBubble& entry) {
    // The steps get their own copy of the entry: the lists are emptied by the
    // last of their entries, and a step must never read a record that is gone.
    tagBubble copy = entry;
    // The body goes first because it is reached through the sprite, whose slot the second step
    // sets to null.
    runAction(Sequence::create(CallFunc::create([this, copy]() { callBackRemoveBubble(this, copy); }),
                               CallFunc::create([this, copy]() { callBackCreateParticleAndbody(this, copy); }),
                               nullptr));
}

void GameLayer::callBackRemoveBubble(Node*, const tagBubble& entry) {
    // This tests the entry's own flags, not the cell's, which setSameBubble() or the through sweep
    // may already have emptied.
    if (entry.vecFlag.empty()) return;
    if (entry.nRow < 0 || entry.nRow >= BOARD_ROWS || entry.nCol < 0 || entry.nCol >= BOARD_COLS) return;
    m_arrBubble[entry.nRow][entry.nCol].vecFlag.clear();
    if (BubbleSprite* sprite = m_arrBubbleSprite[entry.nRow][entry.nCol]) destroyBodyOfSprite(sprite);
}

void GameLayer::callBackCreateParticleAndbody(Node*, const tagBubble& entry) {
    if (entry.vecFlag.empty()) return;
    if (entry.nRow < 0 || entry.nRow >= BOARD_ROWS || entry.nCol < 0 || entry.nCol >= BOARD_COLS) return;
    if (BubbleSprite* sprite = m_arrBubbleSprite[entry.nRow][entry.nCol]) {
        m_arrBubbleSprite[entry.nRow][entry.nCol] = nullptr;
        removeSpriteFromScene(sprite);
    }
    Vec2 centre = calcCircleCenter(entry.nRow, entry.nCol);
    if (!m_vecSameBubble.empty()) {
        if (m_iRemoveCount > 0) m_fCleanDelay += 0.21f / m_iRemoveCount;
        Sprite* effect = Sprite::createWithSpriteFrameName("clean_effect_0000.png");
        effect->setRotation(static_cast<float>(engine::rand() % 360));
        effect->setPosition(centre);
        addChild(effect, 2);
        FiniteTimeAction* play = frameAnimateOrWait("clean_effect_%04d.png", 0, 8, 0.07f);
        effect->runAction(Sequence::create(DelayTime::create(m_fCleanDelay), play, RemoveSelf::create(), nullptr));
        // The shell bursts in the animal's colour and the animal flies out, with the pop.
        bursts::popShell(this, centre, entry.vecFlag.front() <= 5 ? entry.vecFlag.front() : -1, m_fCleanDelay, 2);
        calcSpriteScore(centre);
        if (sameCell(entry, m_vecSameBubble.back())) {
            m_vecSameBubble.clear();
            m_fCleanDelay = 0.f;
        }
    } else {
        createSpriteBody(entry.nRow, entry.nCol, entry.vecFlag);
        int last = entry.vecFlag.back();
        int kind = last == CELL_SHELL ? PARTICLE_BUBBLE_BURST : last == CELL_CRACKED_ICE ? PARTICLE_ICE_BREAK : 0;
        if (kind)
            if (ParticleSystem* burst = ParticleManager::shareParticleManager()->particleWithType(kind)) {
                burst->setPosition(centre);
                addChild(burst, 2);
            }
    }
    if (!m_vecFallBubble.empty() && sameCell(entry, m_vecFallBubble.back())) {
        m_vecFallBubble.clear();
        m_fCleanDelay = 0.f;
    }
}

// Reads the board as it stands, so matched cells must be emptied first.
void GameLayer::getVacantBubble() { m_vecFallBubble = collectUnheld(m_arrBubble, m_nMinRow, m_nMaxRow); }

void GameLayer::playCollisionAction(int row, int col, float angle) {
    playSound("music/effect/hit.mp3");
    cleanTheSameBubble(this, nullptr);
    // A landing cell off the grid still starts the removal, but bumps nothing.
    if (row < 0 || row >= BOARD_ROWS || col < 0 || col >= BOARD_COLS) return;
    getAroundBubble(row, col);
    // getAroundBubble() overwrites m_arrAroundBubble, and the loop below calls it again for each
    // neighbour, so the first ring needs its own copy.
    tagBubble ring[6];
    for (int i = 0; i < 6; ++i) ring[i] = m_arrAroundBubble[i];
    for (const tagBubble& n : ring) {
        if (n.nRow < 0 || n.nCol < 0) continue;
        getAroundBubble(n.nRow, n.nCol);
        for (const tagBubble& s : m_arrAroundBubble) {
            // Negative indices mark a neighbour that does not exist.
            if (s.nRow < 0 || s.nCol < 0 || s.nRow < m_nMinRow || s.nRow > m_nMaxRow) continue;
            if (BubbleSprite* sprite = m_arrBubbleSprite[s.nRow][s.nCol]) sprite->playCollisionAction(angle);
        }
        if (BubbleSprite* sprite = m_arrBubbleSprite[n.nRow][n.nCol]) sprite->playCollisionAction(angle);
    }
    if (BubbleSprite* landed = m_arrBubbleSprite[row][col]) landed->playCollisionerAction(angle);
}
