// The animated sky shared by story and level selection.
#include "SkyBackground.h"
#include "ParticleManager.h"
#include "SelectionRules.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

using namespace engine;

// Builds the sky as one node: a rotating body, the hill picture and a looping cloud run on their
// own actions, while a timer launches meteors. On each tick three random numbers go through
// selection::meteorPath to give a Bezier path, and a particle effect flies along it. The action's
// last step hands the effect to actionFinished, which takes it off the node if it carries the
// meteor tag. The tag is therefore stored before the timer is scheduled.
SkyBackground* SkyBackground::create(int meteorTag) {
    SkyBackground* sky = new SkyBackground();
    if (sky->initWithMeteorTag(meteorTag)) {
        sky->autorelease();
        return sky;
    }
    delete sky;
    return nullptr;
}

bool SkyBackground::initWithMeteorTag(int meteorTag) {
    if (!Node::init()) return false;
    m_iMeteorTag = meteorTag;

    Sprite* body = Sprite::createWithSpriteFrameName("Celestial_Body.png");
    body->setPosition(270, -30);
    // 10 degrees a second, so a full turn takes 36 s.
    body->runAction(RepeatForever::create(RotateBy::create(1.f, 10.f)));
    addChild(body, 0, kCelestialTag);
    // The hills of the backdrop once more, in front of the body that rises behind them.
    if (Sprite* hill = Sprite::createWithSpriteFrameName("Level_Hill.png")) {
        hill->setAnchorPoint(Vec2(0, 0));
        hill->setPosition(0, 0);
        // Body, hill and cloud share z 0, so the order of the addChild calls decides what covers
        // what; the hill has to follow the body.
        addChild(hill, 0);
    }

    // Two passes per loop: the first starts at the right edge, the second from a
    // jump back there, so the cloud never stops on screen.
    Sprite* cloud = Sprite::createWithSpriteFrameName("Cloud.png");
    cloud->setAnchorPoint(Vec2(0, 0));
    cloud->setPosition(540, 20);
    // The first pass covers 753 points in 30 s, about 25 a second, and sinks from y 20 to y 0.
    cloud->runAction(RepeatForever::create(Sequence::create(MoveTo::create(30.f, Vec2(-213, 0)),
                                                            Place::create(Vec2(540, 0)),
                                                            MoveTo::create(30.f, Vec2(-213, 0)), nullptr)));
    addChild(cloud, 0, kCloudTag);

    schedule(schedule_selector(SkyBackground::actionMeteor), kMeteorInterval);
    return true;
}

void SkyBackground::actionMeteor(float) {
    // With a non-negative rand(), a falls in -200..199 and r1 and r2 in -300..299.
    int a = engine::rand() % 400 - 200;
    int r1 = engine::rand() % 600 - 300;
    int r2 = engine::rand() % 600 - 300;
    selection::MeteorPath path = selection::meteorPath(a, r1, r2);
    ParticleSystem* meteor = ParticleManager::shareParticleManager()->particleWithType(PARTICLE_STARLINE);
    // Without an effect this tick shows no meteor; the timer keeps running and tries again.
    if (!meteor) return;
    meteor->setPosition(path.start.x, path.start.y);
    BezierConfig config;
    config.controlPoint_1 = Vec2(path.control1.x, path.control1.y);
    config.controlPoint_2 = Vec2(path.control2.x, path.control2.y);
    config.endPosition = Vec2(path.end.x, path.end.y);
    meteor->runAction(Sequence::create(BezierTo::create(path.fDuration, config),
                                       CallFuncN::create(this, callfuncN_selector(SkyBackground::actionFinished)),
                                       nullptr));
    addChild(meteor, 0, m_iMeteorTag);
}

void SkyBackground::actionFinished(Node* node) {
    // The tag check keeps a node that is not a meteor in place.
    if (node && node->getTag() == m_iMeteorTag) node->removeFromParentAndCleanup(true);
}
