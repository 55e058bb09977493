// Gameplay scene: touches and aiming, the predicted path, firing, the shooter's
// animations, the launcher refill and the landing of a shot on the board.
#include <algorithm>
#include <cmath>
#include <box2d/box2d.h>
#include "BoardGeometry.h"
#include "BoardRules.h"
#include "BubbleContactListener.h"
#include "BubbleSprite.h"
#include "GameGlobals.h"
#include "GameLayer.h"
#include "GameLayerShared.h"
#include "ShotRules.h"
#include "ShotWatch.h"
#include "engine/ActionInstant.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"

using namespace engine;

namespace {
const int kIdleActionTag = 100;
const int kBobActionTag = 999;
const int kReadyActionTag = 101;
const Vec2 kLaunchPoint(kLaunchX, kLaunchY);
const Vec2 kNextPoint(320, 120);

}  // namespace

bool GameLayer::throughAngleOk() const {
    return m_fAimAngle >= kThroughMinAngle && m_fAimAngle <= kThroughMaxAngle;
}

bool GameLayer::aimAllowed() const {
    bool through = m_pReadySprite && m_pReadySprite->m_iPropType == PROP_THROUGH;
    return !through || throughAngleOk();
}

// ---- touches ----------------------------------------------------------------

bool GameLayer::ccTouchBegan(Touch* touch, Event*) {
    if (m_bIsVictory || m_bIsFailure) return true;
    m_bFireRequested = false;
    Vec2 at = touch->getLocation();
    if (m_bCanShoot && !m_bShooterReady) {
        m_ptAimPoint = at;
        if (m_pReadySprite) calcRadians(m_ptAimPoint);
        if (aimAllowed() && m_ptAimPoint.y >= kAimMinY) {
            m_pAimLine->setVisible(true);
            playShooterReadyAction();
        }
    }
    if (m_pNextSprite) {
        Rect swap(kNextPoint.x - 27.5f, kNextPoint.y - 27.5f, 85, 85);
        if (swap.containsPoint(at)) changeShootReadySprite();
    }
    return true;
}

void GameLayer::ccTouchMoved(Touch* touch, Event*) { m_ptAimPoint = touch->getLocation(); }

void GameLayer::ccTouchEnded(Touch* touch, Event*) {
    m_ptTouchEnd = touch->getLocation();
    m_pAimLine->setVisible(false);
    if (!m_pReadySprite) return;
    calcRadians(m_ptTouchEnd);
    if (aimAllowed() && m_ptTouchEnd.y >= kAimMinY) {
        m_bFireRequested = true;
    } else if (m_bShooterReady || m_bReadyActionRunning) {
        abandonShooterReady();
        playShooterLeisureAction();
    }
}

void GameLayer::ccTouchCancelled(Touch* touch, Event*) {
    // The angle of the last aim stands: a cancelled touch above the line still fires.
    m_ptTouchEnd = touch->getLocation();
    m_pAimLine->setVisible(false);
    if (!m_pReadySprite) return;
    if (aimAllowed() && m_ptTouchEnd.y >= kAimMinY) {
        m_bFireRequested = true;
    } else if (m_bShooterReady || m_bReadyActionRunning) {
        abandonShooterReady();
        playShooterLeisureAction();
    }
}

// A touch that ends below the line gives the aim up. A get-ready animation still
// running is stopped with it: its end would otherwise arm the launcher, and the
// next touch could neither aim nor turn the bubble, and would fire straight up.
void GameLayer::abandonShooterReady() {
    m_bShooterReady = false;
    m_bReadyActionRunning = false;
    if (m_pShooter) m_pShooter->stopActionByTag(kReadyActionTag);
}

void GameLayer::calcRadians(Vec2 point) {
    if (!m_pReadySprite) return;
    float angle = 0.f;
    // (0, 0) means "no aim"; so does the launch point itself, whose zero
    // distance would turn the angle, and then the shot's velocity, into NaN.
    if (!calcAimAngle(point.x, point.y, angle)) return;
    m_fAimAngle = angle;
    bool through = m_pReadySprite->m_iPropType == PROP_THROUGH;
    if ((!through || throughAngleOk()) && point.y >= kAimMinY && m_pAimLine->isVisible())
        m_pReadySprite->setRotation(aimRotationDegrees(angle));
    m_fShootVelX = std::cos(angle) * 1800.f;
    m_fShootVelY = std::sin(angle) * 1800.f;
}

// ---- aim dots -----------------------------------------------------------------

void GameLayer::draw() {
    if (m_bPaused || m_bIsVictory || m_bIsFailure || m_bBombExploded) {
        Layer::draw();
        return;
    }
    m_pAimLine->removeAllChildren();
    calcRadians(m_ptAimPoint);
    if (m_pReadySprite && aimAllowed() && m_ptAimPoint.y >= kAimMinY) {
        float slope = (m_ptAimPoint.x == kLaunchX) ? 0.f
                                                   : (m_ptAimPoint.y - kLaunchY) / (m_ptAimPoint.x - kLaunchX);
        std::vector<Vec2> path = calcDrawPointList(kLaunchPoint, slope, false);
        size_t take = std::min(path.size(), static_cast<size_t>(m_bUseSightLine ? 18 : 5));
        for (size_t i = 0; i < take; ++i) {
            if (path[i].x < 27.5f || path[i].x > 512.5f) continue;
            Sprite* dot = Sprite::createWithTexture(m_pAimLine->getTexture());
            dot->setPosition(path[i]);
            m_pAimLine->addChild(dot);
        }
    }
    Layer::draw();
}

std::vector<Vec2> GameLayer::calcDrawPointList(Vec2 start, float slope, bool continuing) {
    if (!continuing) m_vecDrawPoint.clear();
    bool hasLine = m_pHighLine != nullptr;
    float lineY = hasLine ? m_pHighLine->getPositionY() : 0.f;
    auto blocked = [&](float x, float y) {
        if (hasLine && y >= lineY) return true;
        for (int r = 0; r < BOARD_ROWS; ++r) {
            float cy = calcCircleCenter(r, 0).y;
            if (std::fabs(y - cy) > 27.5f) continue;  // the row is out of reach
            for (int c = 0; c < BOARD_COLS; ++c) {
                if (!m_arrBubbleSprite[r][c]) continue;
                Vec2 centre = calcCircleCenter(r, c);
                if (std::fabs(x - centre.x) <= 27.5f && std::fabs(y - centre.y) <= 27.5f) return true;
            }
        }
        return false;
    };
    for (const BoardPoint& p : predictPath(BoardPoint{start.x, start.y}, slope, blocked))
        m_vecDrawPoint.push_back(Vec2(p.x, p.y));
    return m_vecDrawPoint;
}

// ---- firing -------------------------------------------------------------------

void GameLayer::emiteShootSprite() {
    if (!(m_bCanShoot && m_bFireRequested && m_bShooterReady)) return;
    // A tap that came just before the last landing's removal cleared the board
    // fires nothing: the shot would hang a bubble from the bare ceiling after
    // touches had been switched off for the win, and the level would be neither
    // won nor playable.
    if (isBoardCleared()) {
        m_bFireRequested = false;
        return;
    }
    calcRadians(m_ptTouchEnd);
    if (!m_pReadySprite) return;
    if (m_pReadySprite->m_iPropType == PROP_THROUGH && !throughAngleOk()) return;
    if (m_pShootSprite) {
        BubbleSprite* old = m_pShootSprite;
        // Its body goes too: left behind it would keep flying with a freed
        // sprite as its user data, and the new shot's body replaces the reference.
        forgetShot();
        removeSpriteFromScene(old);
    }
    m_pShootSprite = m_pReadySprite;
    // From here on only the body moves the shot: a get-ready move or the idle
    // bobbing still running on it would set its position back near the
    // launcher each frame, and the landing reads that position.
    m_pShootSprite->stopAllActions();
    creatNextBubbleSprite();
    // A refill that could not move a bubble in must not leave the flying bubble
    // in the launcher as well.
    if (m_pReadySprite == m_pShootSprite) m_pReadySprite = nullptr;
    playSound(m_pShootSprite->m_iPropType == PROP_THROUGH ? "music/effect/through.ogg"
                                                          : "music/effect/shoot.ogg");
    m_bShootWithProp = m_pShootSprite->m_iPropType != PROP_NONE;
    createShootBubbleSprite(m_pShootSprite);
    m_ptTouchEnd = Vec2(0, 0);
    m_ptAimPoint = Vec2(0, 0);
    playShooterGoAction();
    m_bCanShoot = false;
    m_bShooterReady = false;
    m_bFireRequested = false;
}

void GameLayer::changeShootReadySprite() {
    if (!m_bGameRunning || !m_bCanShoot) return;
    std::swap(m_pReadySprite, m_pNextSprite);
    std::swap(m_bReadyPropPaid, m_bNextPropPaid);  // a bought prop stays bought on its bubble
    if (m_pReadySprite) m_pReadySprite->setVisible(true);
    if (m_pNextSprite) m_pNextSprite->setVisible(true);
    playShooterLeisureAction();
}

// ---- shooter animations -------------------------------------------------------

void GameLayer::playShooterLeisureAction() {
    if (m_pShooterLeaf) {
        m_pShooterLeaf->stopAllActions();
        if (SpriteFrame* f = SpriteFrameCache::getInstance()->findSpriteFrame("shooter_leaf_ready_0001.png"))
            m_pShooterLeaf->setDisplayFrame(f);
    }
    if (m_pShooter) {
        m_pShooter->stopActionByTag(kIdleActionTag);
        if (Animate* idle = frameAnimate("shooter_leisure_%04d.png", 1, 9, 0.1f)) {
            Action* forever = RepeatForever::create(idle);
            forever->setTag(kIdleActionTag);
            m_pShooter->runAction(forever);
        }
    }
    if (m_bIsVictory || m_bIsFailure) return;
    // A get-ready move still running would carry the bubbles off their places
    // again right after they are put there.
    if (m_pReadySprite) {
        m_pReadySprite->stopAllActions();
        m_pReadySprite->setRotation(0);
        m_pReadySprite->setPosition(kLaunchPoint);
        Action* bob = RepeatForever::create(Sequence::create(MoveBy::create(0.45f, Vec2(5, -5)),
                                                             MoveBy::create(0.45f, Vec2(-5, 5)), nullptr));
        bob->setTag(kBobActionTag);
        m_pReadySprite->runAction(bob);
    }
    if (m_pNextSprite) {
        m_pNextSprite->stopAllActions();
        m_pNextSprite->setPosition(kNextPoint);
        Action* bob = RepeatForever::create(Sequence::create(MoveBy::create(0.45f, Vec2(0, -5)),
                                                             MoveBy::create(0.45f, Vec2(0, 5)), nullptr));
        bob->setTag(kBobActionTag);
        m_pNextSprite->runAction(bob);
    }
}

void GameLayer::playShooterReadyAction() {
    m_bReadyActionRunning = true;
    if (m_pShooter) {
        // The idle loop would keep overwriting the frames of this animation
        // (and of the fire animation below).
        m_pShooter->stopActionByTag(kIdleActionTag);
        m_pShooter->stopActionByTag(kReadyActionTag);
        Action* ready = Sequence::create(
            frameAnimateOrWait("shooter_ready_%04d.png", 1, 5, 0.04f),
            CallFunc::create(this, callfunc_selector(GameLayer::playShooterReadyActionCallBack)), nullptr);
        ready->setTag(kReadyActionTag);
        m_pShooter->runAction(ready);
    }
    if (m_pShooterLeaf)
        if (Animate* leaf = frameAnimate("shooter_leaf_ready_%04d.png", 1, 5, 0.04f)) m_pShooterLeaf->runAction(leaf);
    if (m_pReadySprite) {
        m_pReadySprite->setVisible(true);
        m_pReadySprite->stopAllActions();
        m_pReadySprite->setPosition(kLaunchPoint);
        m_pReadySprite->runAction(MoveBy::create(0.35f, Vec2(15, -25)));
    }
    if (m_pNextSprite) {
        m_pNextSprite->setVisible(true);
        m_pNextSprite->stopAllActions();
        m_pNextSprite->setPosition(kNextPoint);
        m_pNextSprite->runAction(MoveBy::create(0.35f, Vec2(0, -10)));
    }
}

void GameLayer::playShooterReadyActionCallBack() {
    m_bReadyActionRunning = false;
    m_bShooterReady = true;
}

void GameLayer::playShooterGoAction() {
    if (m_pShooter) {
        m_pShooter->stopActionByTag(kIdleActionTag);
        m_pShooter->runAction(Sequence::create(
            frameAnimateOrWait("shooter_go_%04d.png", 1, 9, 0.07f),
            CallFunc::create(this, callfunc_selector(GameLayer::playShooterEndActionCallBack)), nullptr));
    }
    if (m_pShooterLeaf)
        if (Animate* leaf = frameAnimate("shooter_leaf_go_%04d.png", 1, 9, 0.07f)) m_pShooterLeaf->runAction(leaf);
    if (m_pReadySprite) {
        m_pReadySprite->setVisible(true);
        m_pReadySprite->setRotation(0);
        m_pReadySprite->setPosition(Vec2(320, 110));
        BezierConfig jump;
        jump.controlPoint_1 = Vec2(300, 160);
        jump.controlPoint_2 = Vec2(300, 200);
        jump.endPosition = kLaunchPoint;
        m_pReadySprite->runAction(Sequence::create(
            BezierTo::create(0.63f, jump),
            CallFunc::create(this, callfunc_selector(GameLayer::finishedJumpToReadyLocation)), nullptr));
    } else {
        // Out of bubbles: no more aiming; the failure test looks at the flag.
        setShooterTouch(false);
        scheduleOnce(schedule_selector(GameLayer::delayMarkNoShootSprite), 1.0f);
    }
    if (m_pNextSprite) m_pNextSprite->setVisible(false);
}

void GameLayer::playShooterEndActionCallBack() {
    if (!m_bIsVictory && !m_bIsFailure && m_pNextSprite) m_pNextSprite->setVisible(true);
    playShooterLeisureAction();
}

// The bubble has arrived in the launcher; the idle bobbing takes it from here.
void GameLayer::finishedJumpToReadyLocation() {}

void GameLayer::delayMarkNoShootSprite(float) { m_bNoShootSprite = true; }

void GameLayer::setShooterTouch(bool on) {
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    if (on) {
        if (touches) touches->addTargetedDelegate(this, 1, false);
        m_bTouchRegistered = true;
    } else {
        if (touches) touches->removeDelegate(this);
        setTouchEnabled(false);
        m_bTouchRegistered = false;
    }
}

// ---- launcher refill ----------------------------------------------------------

void GameLayer::creatNextBubbleSprite() {
    engine::srand(static_cast<unsigned int>(engine::timeNow()));
    if (m_nMaxRow <= 0) return;
    int n = scanColourCandidates(m_arrBubble, m_nMinRow, m_nMaxRow, m_arrColourCandidate);

    // The bubble that leaves the launcher takes its paid mark along; the new
    // next bubble's prop, if any, is a free one.
    m_bReadyPropPaid = false;
    if (m_pNextSprite) {
        m_pReadySprite = m_pNextSprite;
        m_pNextSprite = nullptr;
        m_bReadyPropPaid = m_bNextPropPaid;
        m_pReadySprite->setPosition(kLaunchPoint);
    } else if (m_bGameRunning) {
        m_pReadySprite = nullptr;
    } else if (n > 0) {
        m_pReadySprite = BubbleSprite::create(m_arrColourCandidate[engine::rand() % n]);
        if (m_pReadySprite) {
            m_pReadySprite->setPosition(kLaunchPoint);
            addChild(m_pReadySprite, 2);
        }
    }

    m_bNextPropPaid = false;
    if (m_iCanShootNum <= 0) {
        m_pNextSprite = nullptr;
        return;
    }
    // Without a colour on the lower rows there is nothing sensible to offer
    // (and rand() % 0 would divide by zero).
    if (n > 0) {
        m_pNextSprite = BubbleSprite::create(m_arrColourCandidate[engine::rand() % n]);
        if (m_pNextSprite) {
            m_pNextSprite->setPosition(kNextPoint);
            addChild(m_pNextSprite, 2);
        }
    }
    if (engine::rand() % 30 == 0) {
        static const PROP_TYPE kFreeProps[4] = {PROP_BOMB, PROP_CROSS, PROP_CHAIN, PROP_THROUGH};
        PROP_TYPE prop = kFreeProps[engine::rand() % 4];
        if (m_pNextSprite) m_pNextSprite->setPropType(prop);
    }
    --m_iCanShootNum;
    if (m_iCanShootNum == 10) playLeftTenShootBubble();
}

// ---- landing ------------------------------------------------------------------

void GameLayer::collisionDetection(float dt) {
    if (!m_pShootSprite || !m_pContactListener) {
        m_pTimedShot = nullptr;
        m_fShotFlightTime = 0.f;
        return;
    }
    if (m_pShootSprite != m_pTimedShot) {
        m_pTimedShot = m_pShootSprite;
        m_fShotFlightTime = 0.f;
    }
    if (!m_bPaused) m_fShotFlightTime += dt;
    std::list<BubbleContact>& records = m_pContactListener->m_lstContact;
    // Settling destroys the shot's body, and the world then ends its contacts,
    // which edits the record list: walk a copy and stop right after any settling.
    std::vector<BubbleContact> snapshot(records.begin(), records.end());
    bool blocked = false;
    for (const BubbleContact& record : snapshot) {
        b2Body* a = record.fixtureA->GetBody();
        b2Body* b = record.fixtureB->GetBody();
        b2BodyType ta = a->GetType(), tb = b->GetType();
        b2Body* kinematic = nullptr;
        b2Body* dynamic = nullptr;
        if (ta == b2_dynamicBody && tb == b2_kinematicBody) { dynamic = a; kinematic = b; }
        else if (tb == b2_dynamicBody && ta == b2_kinematicBody) { dynamic = b; kinematic = a; }
        if (kinematic) {
            BubbleSprite* hit = reinterpret_cast<BubbleSprite*>(kinematic->GetUserData().pointer);
            int hitRow = -1, hitCol = -1;
            for (int r = 0; r < BOARD_ROWS && hitRow < 0 && hit; ++r)
                for (int c = 0; c < BOARD_COLS; ++c)
                    if (m_arrBubbleSprite[r][c] == hit) { hitRow = r; hitCol = c; break; }
            if (hitRow < 0) continue;
            Vec2 p = m_pShootSprite->getPosition();
            CellRef best = pickLandingCell(m_arrBubble, hitRow, hitCol, p.x, p.y, m_fScrollOffset);
            if (best.valid()) {
                collision(best.nRow, best.nCol);
                records.clear();
                return;
            }
            if (goOffAgainst(hitRow, hitCol)) {
                records.clear();
                return;
            }
            // No free cell around this bubble (a full row 0 met from below): another
            // bubble touched in the same frame may still take the shot. The contact
            // is not reported again while it lasts, so waiting would leave the shot
            // pressed against the board until the board pushes it off the screen.
            blocked = true;
            continue;
        }
        b2Body* wall = nullptr;
        if (ta == b2_dynamicBody && tb == b2_staticBody) { dynamic = a; wall = b; }
        else if (tb == b2_dynamicBody && ta == b2_staticBody) { dynamic = b; wall = a; }
        if (!wall || reinterpret_cast<BubbleSprite*>(dynamic->GetUserData().pointer) != m_pShootSprite) continue;
        m_pShootSprite->setRotation(-m_pShootSprite->getRotation());
        if (m_pShootSprite->m_iPropType == PROP_THROUGH) continue;
        Vec2 p = toPixels(dynamic->GetPosition());
        CellRef capture = pickWallCaptureCell(m_arrBubble, p.x, p.y, m_fScrollOffset);
        if (capture.valid()) {
            collision(capture.nRow, capture.nCol);
            records.clear();
            return;
        }
    }
    records.clear();
    if (blocked || shotIsStuck(m_pShootSprite->getPositionY(), m_fShotFlightTime,
                               m_pShootSprite->m_iPropType == PROP_THROUGH))
        dropBlockedShot();
}

void GameLayer::forgetShot() {
    if (m_pShootBody) m_pWorld->DestroyBody(m_pShootBody);
    m_pShootBody = nullptr;
    m_pShootSprite = nullptr;
    m_pTimedShot = nullptr;
    m_fShotFlightTime = 0.f;
}

bool GameLayer::goOffAgainst(int row, int col) {
    BubbleSprite* shot = m_pShootSprite;
    // The player paid for the prop: a board that cannot take the shot is no
    // reason to lose it, so it goes off where it meets the board.
    getAroundBubble(row, col);
    if (!shot || !propDetect(col, row)) return false;
    forgetShot();
    removeSpriteFromScene(shot);
    return true;
}

void GameLayer::dropBlockedShot() {
    BubbleSprite* shot = m_pShootSprite;
    if (!shot) return;
    forgetShot();
    engine::log("shot blocked at (%.1f, %.1f): it drops away", shot->getPositionX(), shot->getPositionY());
    // It falls out of the screen as it fades; no body, so it neither scores nor
    // knocks into the bubbles falling with it.
    shot->stopAllActions();
    float drop = shot->getPositionY() + 60.f;
    shot->runAction(Sequence::create(
        Spawn::create(EaseIn::create(MoveBy::create(0.6f, Vec2(0, -drop)), 2.f), FadeOut::create(0.6f), nullptr),
        RemoveSelf::create(), nullptr));
    // A lost shot breaks the combo like any landing that matches nothing.
    m_iComboCount = 0;
    // Once the bomb's count has run out the launcher stays shut.
    if (!(m_bBombClock && m_iBombDelayTime <= 0)) m_bCanShoot = true;
}

void GameLayer::collision(int row, int col) {
    if (row < 0 || col < 0 || row >= BOARD_ROWS || col >= BOARD_COLS || !m_pShootSprite) return;
    tagBubble& cell = m_arrBubble[row][col];
    if (!cell.vecFlag.empty()) return;
    getAroundBubble(row, col);
    float rotation = m_pShootSprite->getRotation();
    BubbleSprite* shot = m_pShootSprite;
    if (propDetect(col, row)) {
        forgetShot();
        removeSpriteFromScene(shot);
        return;
    }
    int colour = shot->getSpriteFlag();
    cell.vecFlag.push_back(colour);
    cell.vecFlag.push_back(CELL_SHELL);
    forgetShot();
    removeSpriteFromScene(shot);

    Vec2 centre = calcCircleCenter(row, col);
    BubbleSprite* sprite = BubbleSprite::create(cell.vecFlag);
    if (sprite) {
        sprite->setPosition(centre);
        m_arrBubbleSprite[row][col] = sprite;
        addChild(sprite, 0);
    }

    cobWebDetect();
    bombDetect();
    frozenDetect(col, row);
    setSameBubble(colour, row, col);
    if (needleDetect(col, row)) {
        playSound("music/effect/hit.mp3");
        createFallSpriteAnimal();
        m_bCanShoot = true;
        return;
    }
    if (magneticDetect(col, row)) {
        playSound("music/effect/Swirl.ogg");
        m_bCanShoot = true;
        return;
    }
    b2Body* body = createKinematicBodys(centre, row, col);
    body->SetAwake(true);
    body->SetLinearVelocity(b2Vec2(0.f, -0.25f));
    body->SetAngularVelocity(0.f);
    collisionExtraAtion(centre, 0);
    getVacantBubble();
    playCollisionAction(row, col, rotation);
}
