// The gameplay scene as the game tests drive it: GameLayer with the steps and
// state readers it keeps to itself opened up, built the way GameLayer::scene builds it.
#pragma once
#include "GameLayer.h"
#include "engine/Scene.h"

namespace gametest {

class TestLayer : public GameLayer {
public:
    static TestLayer* create(e_GamePattern_Type mode) {
        TestLayer* layer = new TestLayer(mode);
        if (layer->init()) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }
    // A scene holding one test layer, as GameLayer::scene holds a GameLayer.
    static engine::Scene* scene(e_GamePattern_Type mode) {
        engine::Scene* scene = engine::Scene::create();
        if (TestLayer* layer = create(mode)) scene->addChild(layer);
        return scene;
    }
    // The test layer of a scene made by `scene`; nullptr for any other.
    static TestLayer* findIn(engine::Scene* scene) { return dynamic_cast<TestLayer*>(GameLayer::findIn(scene)); }

    // Board and shot steps.
    using GameLayer::calcCircleCenter;
    using GameLayer::getAroundBubble;
    using GameLayer::createSpriteBody;
    using GameLayer::changeShootReadySprite;
    using GameLayer::creatNextBubbleSprite;
    using GameLayer::playCollisionAction;
    using GameLayer::setSameBubble;
    using GameLayer::cleanTheSameBubble;
    using GameLayer::callBackRemoveBubble;
    using GameLayer::callBackCreateParticleAndbody;
    using GameLayer::magneticDetect;
    using GameLayer::refreshBombDelayTime;
    using GameLayer::calcSpriteScore;
    using GameLayer::playScoreAction;
    using GameLayer::displayTargetDialog;
    using GameLayer::playLeftTenShootBubble;
    using GameLayer::setClockHolds;
    using GameLayer::setScoreNum;
    // State readers.
    using GameLayer::flowEventTime;
    using GameLayer::getAimAngle;
    using GameLayer::getAimLine;
    using GameLayer::getBombs;
    using GameLayer::getCleanDelay;
    using GameLayer::getCoinsEarned;
    using GameLayer::getDrawPoints;
    using GameLayer::getFrozen;
    using GameLayer::getGameProgress;
    using GameLayer::getGrayLayer;
    using GameLayer::getLastThroughCount;
    using GameLayer::getLeftTenWarnings;
    using GameLayer::getOneStarScore;
    using GameLayer::getTwoStarScore;
    using GameLayer::getPauseMenu;
    using GameLayer::getPropCountLabels;
    using GameLayer::getPropMenu;
    using GameLayer::getPropScrollView;
    using GameLayer::getPropSlideMenu;
    using GameLayer::getRedLine;
    using GameLayer::getSavedMoveSpeed;
    using GameLayer::getSceneTime;
    using GameLayer::getShootVelocity;
    using GameLayer::getThroughCount;
    using GameLayer::getWarningFlashes;
    using GameLayer::getWorld;
    using GameLayer::hasObstacle;
    using GameLayer::isBombExploded;

protected:
    explicit TestLayer(e_GamePattern_Type mode) : GameLayer(mode) {}
};

}  // namespace gametest
