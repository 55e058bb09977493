// Helpers of the prop tests: taps on the prop bar through real touches, the
// bar's slide button, a straight-up shot stepped frame by frame, another level
// opened in the same host, and questions to the recording audio backend.
#pragma once
#include <box2d/box2d.h>
#include "game_harness.h"
#include "engine/AudioBackend.h"
#include "engine/Audio.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"
#include "engine/TouchDispatcher.h"

namespace proptest {

using gametest::GameRun;

// The bar's menus take touches the way the tap-only menu registers them:
// priority 4 and not swallowing, after the scene's own handler (priority 1),
// which records where the touch ended. Stated again here so these cases do not
// depend on which menu body the build links.
template <class Run>
void registerBarMenus(Run& run) {
    engine::TouchDispatcher* d = engine::Director::getInstance()->getTouchDispatcher();
    for (engine::Menu* menu : {run.layer->getPropMenu(), run.layer->getPropSlideMenu()})
        if (menu && d->isRegistered(menu)) d->addTargetedDelegate(menu, 4, false);
}

template <class Run>
void tap(Run& run, float x, float y) {
    run.host->touchDown(x, y);
    run.host->step(1);
    run.host->touchUp(x, y);
    run.host->step(1);
}

// Screen x of a button of the strip: the window starts at x 70, the strip moves with its offset.
template <class Run>
float barX(Run& run, float stripX) {
    return 70.f + stripX + run.layer->getPropScrollView()->getContentOffset().x;
}

template <class Run>
void tapProp(Run& run, float stripX) { tap(run, barX(run, stripX), 40); }

// The slide button beside the window; the strip takes 0.2 s to move.
template <class Run>
void slideBar(Run& run) {
    tap(run, 505, 35);
    run.host->step(15);
}

const float kThroughX = 50, kBombX = 150, kChainX = 250, kCrossX = 350;
const float kTimeStandsX = 450, kRecoveryX = 550, kCleanUpX = 650;

// Fires straight up and steps until the shot has left the scene (landed or
// gone off); returns false when it never flew.
template <class Run>
bool fireUpUntilLanded(Run& run, int maxFrames = 120) {
    run.host->touchDown(270, 600);
    run.host->step(1);
    run.host->touchUp(270, 600);
    bool flew = false;
    for (int i = 0; i < maxFrames; ++i) {
        run.host->step(1);
        if (run.layer->getShootSprite()) flew = true;
        else if (flew) return true;
    }
    return false;
}

// Replaces the running level by another one of the first story in the same host
// and writable directory, as leaving a level and choosing the next would.
inline void openLevel(GameRun& run, int level, const std::string& fixture) {
    gametest::placeDecodedLevel(run.dataDir, 1, level, gametest::readFile(gametest::fixturePath(fixture)));
    XmlManager::shareXmlManager()->m_iCurLevel = level;
    engine::Scene* scene = gametest::TestLayer::scene(e_GamePattern_Story);
    run.layer = gametest::TestLayer::findIn(scene);
    run.host->runScene(scene);
    run.host->step(1);
}

inline engine::NullAudioBackend* audio() { return engine::AudioEngine::getInstance()->getNullBackend(); }

// Id of the last effect of that name, or 0.
inline unsigned int lastEffectId(const std::string& name, bool* looped = nullptr) {
    unsigned int id = 0;
    for (const engine::AudioCall& call : audio()->calls())
        if (call.op == "playEffect" && call.name == name) {
            id = call.id;
            if (looped) *looped = call.loop;
        }
    return id;
}

inline bool effectActive(unsigned int id) {
    const std::vector<unsigned int>& active = audio()->activeEffects();
    return id != 0 && std::find(active.begin(), active.end(), id) != active.end();
}

template <class Run>
int kinematicBodies(Run& run) {
    int n = 0;
    for (b2Body* b = run.layer->getWorld()->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_kinematicBody) ++n;
    return n;
}

}  // namespace proptest
