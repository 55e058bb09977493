// Gameplay scene: the board's geometry over the scene's own scroll, and the
// physics world with its walls, board bodies, shot and falling bubbles.
#include <cmath>
#include <box2d/box2d.h>
#include "BoardGeometry.h"
#include "BubbleContactListener.h"
#include "BubbleSprite.h"
#include "GameContactFilter.h"
#include "GameLayer.h"
#include "BoardBursts.h"
#include "GameLayerShared.h"
#include "ScoreRules.h"
#include "ShotRules.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/ActionInterval.h"

using namespace engine;

namespace {
// Body user data holds the sprite's address. A body that was given none, such as the walls, yields
// null, so callers test the result.
BubbleSprite* spriteOf(b2Body* body) {
    return reinterpret_cast<BubbleSprite*>(body->GetUserData().pointer);
}

// Category and mask are the same for each circle, so only the group tells the kinds of body apart.
// Box2D clones the shape in CreateFixture, which is why a local one will do.
void addCircle(b2Body* body, float radius, float friction, float restitution, float density,
               int group) {
    b2CircleShape shape;
    shape.m_radius = radius;
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = friction;
    def.restitution = restitution;
    def.density = density;
    def.filter.categoryBits = 1;
    def.filter.maskBits = 0xFFFF;
    def.filter.groupIndex = static_cast<int16>(group);
    body->CreateFixture(&def);
}
}  // namespace

// ---- geometry ---------------------------------------------------------------

Vec2 GameLayer::calcCircleCenter(int row, int col) {
    BoardPoint p = calcCellCenter(row, col, m_fScrollOffset);
    return Vec2(p.x, p.y);
}

// The result lands in the one shared m_arrAroundBubble, so a caller must finish with it before
// asking about another cell.
void GameLayer::getAroundBubble(int row, int col) { fillAroundBubble(m_arrBubble, row, col, m_arrAroundBubble); }

void GameLayer::calcMinColAndMaxCol() { calcMinAndMaxRow(m_arrBubble, m_nMinRow, m_nMaxRow); }

// The bodies lead and the sprites follow: each board body gets the current speed for the next
// physics step, while its sprite is placed where the last step left it.
void GameLayer::updateAllSpritePosition(float dt) {
    if (!m_bGameRunning || m_bIsVictory || m_bIsFailure || !m_pWorld) return;
    float v = m_fMoveSpeed;
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() != b2_kinematicBody) continue;
        // At speed zero this wake is skipped, so a stopped board is not kept awake from here.
        if (v * v > 0.f) body->SetAwake(true);
        body->SetLinearVelocity(b2Vec2(0.f, v));
        if (BubbleSprite* sprite = spriteOf(body)) {
            sprite->setPosition(toPixels(body->GetPosition()));
            // Box2D angles are counter-clockwise radians and sprite rotations clockwise degrees,
            // hence the sign and 180/pi: 0.5 rad becomes about -28.65.
            sprite->setRotation(-(body->GetAngle() * 57.29578f));
        }
    }
    // The scroll is measured from how far the first anchor really travelled, not summed from
    // speeds, so cell geometry cannot drift away from the bodies. Without that anchor the last
    // offset stays.
    if (m_arrAnchorBody[0])
        m_fScrollOffset = (m_arrAnchorBody[0]->GetPosition().y - m_ptAnchorStart.y) * kPixelsPerMetre;
}

void GameLayer::updateHighLine() {
    if (!m_pHighLine) return;
    Size win = windowSize();
    // This reads both m_nMaxRow and the scroll offset, so those must be up to date first. The line
    // sits 32.5 px above the centre of that row.
    m_pHighLine->setPosition(win.width * 0.5f, calcCircleCenter(m_nMaxRow, 0).y + 27.5f + 5.f);
}

// Board bodies are kinematic and walls static, so a dynamic body means a shot or a falling bubble
// is still under way.
bool GameLayer::existDynamicBody() {
    if (!m_pWorld) return false;
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody) return true;
    return false;
}

// ---- physics ----------------------------------------------------------------

void GameLayer::initPhysics() {
    m_pWorld = new b2World(b2Vec2(0.f, -50.f));
    m_pWorld->SetAllowSleeping(true);
    m_pWorld->SetContinuousPhysics(true);
    // The world keeps only plain pointers to the listener and the filter, so both have to outlive
    // it.
    m_pContactListener = new BubbleContactListener();
    m_pWorld->SetContactListener(m_pContactListener);
    m_pContactFilter = new GameContactFilter();
    m_pWorld->SetContactFilter(m_pContactFilter);

    Vec2 origin = Director::getInstance()->getVisibleOrigin();
    Size size = Director::getInstance()->getVisibleSize();
    // Without a window yet (tools, some tests) the design area stands in.
    if (size.width <= 0.f || size.height <= 0.f) {
        origin = Vec2(0, 0);
        size = Size(540, 960);
    }
    float left = origin.x, right = origin.x + size.width;
    float bottom = origin.y, top = origin.y + size.height;

    b2BodyDef def;
    def.position.Set(0.f, 0.f);
    b2Body* walls = m_pWorld->CreateBody(&def);
    // No floor and no ceiling: shots leave upwards only into the board, and the
    // walls reach four screens up so that a tall board is bounded as well.
    b2EdgeShape edge;
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.density = 0.f;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = GROUP_WALL;
    edge.SetTwoSided(toMetres(Vec2(left + 10, top * 4)), toMetres(Vec2(left + 10, bottom)));
    walls->CreateFixture(&fixture);
    edge.SetTwoSided(toMetres(Vec2(right - 10, bottom)), toMetres(Vec2(right - 10, top * 4)));
    walls->CreateFixture(&fixture);
}

b2Body* GameLayer::createKinematicBodys(Vec2 centre, int row, int col) {
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position = toMetres(centre);
    b2Body* body = m_pWorld->CreateBody(&def);
    bool inGrid = row >= 0 && row < BOARD_ROWS && col >= 0 && col < BOARD_COLS;
    // Entries with two or more flags count as ordinary board bubbles. Other entries, and positions
    // outside the grid, go into the special group.
    int group = (inGrid && m_arrBubble[row][col].vecFlag.size() >= 2) ? GROUP_BOARD_BUBBLE : GROUP_BOARD_SPECIAL;
    addCircle(body, 0.859375f, 0.2f, 0.f, 0.1f, group);
    body->SetLinearVelocity(b2Vec2(0.f, 0.f));
    // The pointer is copied now, so the sprite must already be in m_arrBubbleSprite; one stored
    // there later would not be moved by this body.
    if (inGrid) body->GetUserData().pointer = reinterpret_cast<uintptr_t>(m_arrBubbleSprite[row][col]);
    m_boardIsland.tie(m_pWorld, body);
    return body;
}

// The launch velocity in m_fShootVelX and m_fShootVelY must be set beforehand, in pixels per
// second. The body starts at the fixed point (270, 180), wherever the sprite is.
void GameLayer::createShootBubbleSprite(BubbleSprite* sprite) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = toMetres(Vec2(270, 180));
    def.awake = true;
    def.allowSleep = true;
    def.fixedRotation = false;
    def.bullet = false;
    def.gravityScale = 1.f;
    m_pShootBody = m_pWorld->CreateBody(&def);
    int group = GROUP_SHOT;
    if (sprite && sprite->m_iPropType == PROP_THROUGH) {
        sprite->playTailAction();
        group = GROUP_THROUGH_SHOT;
    }
    // The shot's circle is smaller than a board bubble's 0.859375, so the two touch at 1.40625 m
    // between centres and the shot can slip through narrow gaps.
    addCircle(m_pShootBody, 0.546875f, 0.2f, 0.65f, 1.f, group);
    b2Vec2 velocity(m_fShootVelX / kPixelsPerMetre, m_fShootVelY / kPixelsPerMetre);
    if (velocity.LengthSquared() > 0.f) m_pShootBody->SetAwake(true);
    m_pShootBody->SetLinearVelocity(velocity);
    m_pShootBody->SetAngularVelocity(0.f);
    m_pShootBody->GetUserData().pointer = reinterpret_cast<uintptr_t>(sprite);
    // This overrides the scale of 1 set in the definition: the world's gravity of -50 would
    // otherwise bend the shot off a straight line.
    m_pShootBody->SetGravityScale(0.f);
}

// The falling bubble gets a new sprite built from the codes; the cell's own sprite is not touched
// here. If none can be created, the body still falls, with null user data.
void GameLayer::createSpriteBody(int row, int col, std::vector<int> codes) {
    Vec2 centre = calcCircleCenter(row, col);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = toMetres(centre);
    def.gravityScale = 1.f;
    b2Body* body = m_pWorld->CreateBody(&def);

    BubbleSprite* sprite = BubbleSprite::create(codes);
    if (sprite) {
        sprite->setPosition(centre);
        if (sprite->m_pElfSprite) {
            if (ActionInterval* smile = sprite->playElfAnimation(1)) {
                sprite->removeBuf();
                sprite->m_pElfSprite->runAction(smile);
            }
        }
        addChild(sprite, 2);
    }
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(sprite);
    addCircle(body, 0.75f, 0.2f, 1.0f, 1.f, GROUP_FALLING);

    // A little hop up and sideways before gravity takes the bubble away.
    int r1 = engine::rand(), r2 = engine::rand(), r3 = engine::rand();
    float vx = static_cast<float>(r1 % 5);
    if (r3 % 2 == 0) vx = -vx;
    float vy = static_cast<float>(r2 % 8 + 10);
    // The impulse is mass times the missing velocity, so the body ends up at exactly (vx, vy)
    // whatever it weighs. Draws of 7, 13 and 4 give vx = -2 and vy = 15, a rise of about 2.25 m
    // against gravity.
    b2Vec2 change = b2Vec2(vx, vy) - body->GetLinearVelocity();
    body->ApplyLinearImpulse(body->GetMass() * change, body->GetWorldCenter(), true);
}

void GameLayer::updateDynamicBubblePosition() {
    if (!m_pWorld) return;
    b2Body* next = nullptr;
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = next) {
        next = body->GetNext();  // the body may be destroyed below
        if (body->GetType() != b2_dynamicBody) continue;
        BubbleSprite* sprite = spriteOf(body);
        Vec2 pos = toPixels(body->GetPosition());
        if (sprite) sprite->setPosition(pos);
        // The world has no floor, so this height is what ends a fall. It applies to the shot as
        // well as to dropped bubbles.
        if (pos.y < 30.f) {
            calcSpriteScore(pos);
            // A fallen bubble hops once where it leaves, with a sparkle.
            if (sprite && sprite != m_pShootSprite) bursts::landingHop(this, pos, sprite->getSpriteFlag(), 2);
            if (sprite) removeSpriteFromScene(sprite);
            // Never keep a reference to a body or sprite that is gone.
            if (body == m_pShootBody) m_pShootBody = nullptr;
            // removeSpriteFromScene clears the ready and next pointers but not this one. The
            // sprite may be gone by now, so its address is only compared.
            if (sprite && sprite == m_pShootSprite) m_pShootSprite = nullptr;
            m_pWorld->DestroyBody(body);
            // The body no longer exists, so the fixture loop below must not run for it.
            continue;
        }
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            int group = f->GetFilterData().groupIndex;
            if (group != GROUP_SHOT && group != GROUP_THROUGH_SHOT) continue;
            // Only a shot with an elf sprite and no buff sprite has its velocity imposed again on
            // each call. Speed lost in a bounce is thus restored, and a new direction lasts only
            // if the sprite's rotation has been turned too.
            if (!sprite || !sprite->m_pElfSprite || sprite->m_pBuffSprite) continue;
            // The shot flies at 1800 px/s along its sprite's rotation (clockwise from up).
            BoardPoint along = shotVelocityForRotation(sprite->getRotation());
            b2Vec2 v(along.x, along.y);
            body->SetAwake(true);
            body->SetLinearVelocity(v);
        }
    }
}

void GameLayer::detectSpriteMoveSpeed(float dt) {
    if (!m_bGameRunning) return;
    float y = lowestBubbleY(m_arrBubble, m_fScrollOffset);
    // The speed chosen here reaches the bodies through updateAllSpritePosition. The last argument
    // is true while a chain or the recovery prop is running.
    m_fMoveSpeed = nextMoveSpeed(y, m_fMoveSpeed, m_bChainRunning || m_bRecoveryForce);
}

// Looks the body up by its user data and clears the shot and anchor pointers to it before it is
// destroyed. The sprite itself stays in the scene. User data was stored as a BubbleSprite pointer,
// so the match relies on Node sharing its address.
void GameLayer::destroyBodyOfSprite(Node* sprite) {
    if (!sprite || !m_pWorld) return;
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext()) {
        if (reinterpret_cast<Node*>(body->GetUserData().pointer) != sprite) continue;
        if (body == m_pShootBody) m_pShootBody = nullptr;
        for (int c = 0; c < BOARD_COLS; ++c)
            if (m_arrAnchorBody[c] == body) m_arrAnchorBody[c] = nullptr;
        m_boardIsland.destroy(m_pWorld, body);
        // The destroyed body can no longer lead to the next one, so the search has to end here.
        return;
    }
}

// m_fMoveSpeed is left alone, so while the game runs the next updateAllSpritePosition replaces
// this velocity. Box2D wakes a body by itself for a non-zero velocity, so the wake flag matters
// when vy is 0.
void GameLayer::setAllKinematicVelocity(float vy, bool wake) {
    if (!m_pWorld) return;
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() != b2_kinematicBody) continue;
        if (wake) body->SetAwake(true);
        body->SetLinearVelocity(b2Vec2(0.f, vy));
        body->SetAngularVelocity(0.f);
    }
}

// Pointers are cleared before the removal, which may free the sprite. A physics body that refers
// to it is not touched and must be dealt with by the caller, as updateDynamicBubblePosition does.
void GameLayer::removeSpriteFromScene(Node* sprite) {
    if (!sprite) return;
    if (sprite == m_pReadySprite) m_pReadySprite = nullptr;
    if (sprite == m_pNextSprite) m_pNextSprite = nullptr;
    sprite->removeFromParentAndCleanup(true);
}
