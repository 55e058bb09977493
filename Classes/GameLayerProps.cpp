// Gameplay scene: the effects of the shot props. The through shot sweeps the
// board every frame it flies, clearing what its box touches, until it leaves
// the board at the top.
#include <box2d/box2d.h>
#include "BubbleSprite.h"
#include "GameLayer.h"
#include "GameLayerShared.h"
#include "ThroughRules.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace engine;

Rect GameLayer::throughShotBox() const {
    // The body is where the shot is: the sprite only follows it later in the
    // frame, and a launcher move still running on it can pull it off its path.
    Vec2 p = m_pShootSprite->getPosition();
    if (m_pShootBody) p = toPixels(m_pShootBody->GetPosition());
    float animalW = -1.f, animalH = -1.f;
    if (m_pShootSprite->m_pElfSprite) {
        Rect animal = m_pShootSprite->m_pElfSprite->boundingBox();
        animalW = animal.size.width;
        animalH = animal.size.height;
    }
    BoardBox box = throughShotBoxAt(p.x, p.y, animalW, animalH);
    return Rect(box.x, box.y, box.width, box.height);
}

void GameLayer::propThroughDetect() {
    if (!m_pShootSprite || m_pShootSprite->m_iPropType != PROP_THROUGH) return;
    engine::log("m_vecSameBubble.size is %d", static_cast<int>(m_vecSameBubble.size()));
    for (const tagBubble& entry : m_vecSameBubble) engine::log("it->nCol is %d", entry.nRow);
    m_vecSameBubble.clear();

    Rect rect = throughShotBox();
    BoardBox box;
    box.x = rect.origin.x;
    box.y = rect.origin.y;
    box.width = rect.size.width;
    box.height = rect.size.height;
    if (throughSweepEnds(box, m_pHighLine != nullptr, m_pHighLine ? m_pHighLine->getPositionY() : 0.f)) {
        finishThroughShot();
        return;
    }

    // Cells are only emptied here; their sprites and bodies go through the
    // removal pipeline next frame, so the grid is never edited under the walk.
    for (const CellRef& hit : cellsUnderBox(m_arrBubble, m_nMaxRow, box, m_fScrollOffset)) {
        // A sprite whose cell is already empty is waiting for its removal;
        // taking it again would count it twice.
        if (m_arrBubbleSprite[hit.nRow][hit.nCol]) takeCell(m_arrBubble, hit.nRow, hit.nCol, m_vecSameBubble);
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
    forgetShot();
    removeSpriteFromScene(shot);

    m_iThroughCount = 0;
    m_bThroughCounted = false;
    m_bCanShoot = true;
}
