// Gameplay scene: the effects of the shot props. The through shot sweeps the
// board every frame it flies, clearing what its box touches, until it leaves
// the board at the top.
#include <box2d/box2d.h>
#include "BubbleSprite.h"
#include "GameLayer.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
// The sweep ends once the shot is this high: nothing above the top of the
// screen is cleared.
const float kThroughTopY = 860.f;
}  // namespace

Rect GameLayer::throughShotBox() const {
    // The body is where the shot is: the sprite only follows it later in the
    // frame, and a launcher move still running on it can pull it off its path.
    Vec2 p = m_pShootSprite->getPosition();
    if (m_pShootBody) p = Vec2(m_pShootBody->GetPosition().x * 32.f, m_pShootBody->GetPosition().y * 32.f);
    // The box is the animal picture shrunk by 15, anchored 27.5 below and left
    // of the shot's centre. A shot without an animal picture sweeps one cell.
    Size size(55.f, 55.f);
    if (m_pShootSprite->m_pElfSprite) {
        Rect animal = m_pShootSprite->m_pElfSprite->boundingBox();
        size = Size(animal.size.width - 15.f, animal.size.height - 15.f);
        if (size.width < 0.f) size.width = 0.f;
        if (size.height < 0.f) size.height = 0.f;
    }
    return Rect(p.x - 27.5f, p.y - 27.5f, size.width, size.height);
}

void GameLayer::propThroughDetect() {
    if (!m_pShootSprite || m_pShootSprite->m_iPropType != PROP_THROUGH) return;
    engine::log("m_vecSameBubble.size is %d", static_cast<int>(m_vecSameBubble.size()));
    for (const tagBubble& entry : m_vecSameBubble) engine::log("it->nCol is %d", entry.nRow);
    m_vecSameBubble.clear();

    Rect box = throughShotBox();
    float bottom = box.getMinY();
    if (bottom > kThroughTopY || (m_pHighLine && bottom > m_pHighLine->getPositionY())) {
        finishThroughShot();
        return;
    }

    // Cells are only emptied here; their sprites and bodies go through the
    // removal pipeline next frame, so the grid is never edited under the walk.
    for (int r = 0; r <= m_nMaxRow && r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            tagBubble& cell = m_arrBubble[r][c];
            // A sprite whose cell is already empty is waiting for its removal;
            // taking it again would count it twice.
            if (!m_arrBubbleSprite[r][c] || cell.vecFlag.empty()) continue;
            Vec2 centre = calcCircleCenter(r, c);
            Rect square(centre.x - 27.5f, centre.y - 27.5f, 55.f, 55.f);
            if (!square.intersectsRect(box)) continue;
            tagBubble entry;
            entry.nRow = r;
            entry.nCol = c;
            entry.vecFlag = cell.vecFlag;
            m_vecSameBubble.push_back(entry);
            cell.vecFlag.clear();
        }
    }

    getVacantBubble();
    m_iThroughCount += static_cast<int>(m_vecSameBubble.size() + m_vecFallBubble.size());
    // One combo step per through shot, however many clusters it passes.
    if (!m_bThroughCounted) {
        m_bThroughCounted = true;
        ++m_iComboCount;
    }
    createFallSpriteAnimal();
}

void GameLayer::finishThroughShot() {
    // A shot that cleared nothing gives its combo step back.
    if (m_iThroughCount == 0) --m_iComboCount;
    collisionExtraAtion(Vec2(270, 480), m_iThroughCount);
    playEliminateAchievementAction(m_iThroughCount);
    m_iLastThroughCount = m_iThroughCount;

    BubbleSprite* shot = m_pShootSprite;
    if (m_pShootBody) m_pWorld->DestroyBody(m_pShootBody);
    m_pShootBody = nullptr;
    m_pShootSprite = nullptr;
    removeSpriteFromScene(shot);

    m_iThroughCount = 0;
    m_bThroughCounted = false;
    m_bCanShoot = true;
}
