// Gameplay scene: the cloud bank some levels start with. The clouds have no body
// and no rule; they hide the upper board, bobbing, until the clean-up prop
// blows them away. Whether a level gets them is the prop rules' cloud rule.
#include "GameLayer.h"
#include "PropRules.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

using namespace engine;

namespace {

struct Cloud {
    const char* frame;
    int index;  // staggers the bobbing: index x 0.1 s before each move
    float x, y;
    bool mirrored;
};
// The first group, then the second, in the order they are put up.
const Cloud kClouds[] = {
    {"yun2.png", 0, 330, 770, false}, {"yun2.png", 1, 320, 705, true},  {"yun2.png", 2, 115, 660, false},
    {"yun2.png", 3, 10, 645, true},   {"yun2.png", 4, 61, 510, false},  {"yun2.png", 5, 195, 440, false},
    {"yun2.png", 6, 270, 510, false}, {"yun2.png", 7, 380, 540, false}, {"yun1.png", 0, 360, 800, true},
    {"yun1.png", 1, 20, 710, false},  {"yun1.png", 2, 255, 705, false}, {"yun1.png", 3, 270, 570, true},
    {"yun1.png", 4, 61, 480, true},
};

}  // namespace

void GameLayer::addObstacles() {
    engine::srand(static_cast<unsigned int>(engine::timeNow()));
    int story = m_iStoryIndex + 1, level = m_iLevelNum;
    if (cloudsNeverShown(story, level)) return;
    int roll = engine::rand() % 100;
    UserDefault* settings = UserDefault::getInstance();
    if (!levelHasClouds(story, level, roll, settings->getBoolForKey("HASOBSTACLE", false))) return;
    m_bHasObstacle = true;
    // Kept on disk at once: a level left any other way than by winning, losing
    // or the clean-up hands its clouds to the next level, even after a kill.
    settings->setBoolForKey("HASOBSTACLE", true);
    settings->flush();
    buildCloudLayer();
}

void GameLayer::buildCloudLayer() {
    removeChildByTag(kTagCloudLayer, true);
    Layer* layer = Layer::create();
    layer->setContentSize(Size(540, 960));
    layer->setPosition(0, 0);
    for (const Cloud& c : kClouds) {
        Sprite* cloud = Sprite::createWithSpriteFrameName(c.frame);
        // A mirrored cloud turns about its top right corner, so both kinds keep
        // their top corner on the table's point.
        cloud->setAnchorPoint(c.mirrored ? Vec2(1, 1) : Vec2(0, 1));
        if (c.mirrored) cloud->setRotationY(180.f);
        cloud->setPosition(c.x, c.y);
        cloud->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(c.index * 0.1f), EaseSineIn::create(MoveBy::create(0.7f, Vec2(0, -10))),
            EaseSineOut::create(MoveBy::create(0.7f, Vec2(0, 10))), nullptr)));
        layer->addChild(cloud, 1);
    }
    addChild(layer, 3, kTagCloudLayer);
}
