// Scene transitions: the base bookkeeping of the two scenes and the fade.
#include "Transition.h"
#include <climits>
#include "ActionInstant.h"
#include "ActionInterval.h"
#include "Director.h"
#include "Layer.h"
#include "Log.h"
#include "TouchDispatcher.h"

namespace engine {

// Runs a scene change as a scene of its own that holds the outgoing and incoming scenes and draws
// both until the effect is over. Init picks and retains the two scenes, onEnter blocks touches and
// calls startEffect, and the effect ends in finish, which asks the director for the incoming
// scene. onExit then unblocks touches and completes the handover. abandon is the other way out and
// skips the incoming scene's final notification.
TransitionScene::TransitionScene() = default;

TransitionScene::~TransitionScene() {
    ENGINE_SAFE_RELEASE(m_pInScene);
    ENGINE_SAFE_RELEASE(m_pOutScene);
}

// After a failed init the object is not yet autoreleased, so it is deleted directly; the
// destructor drops the scenes init had retained.
TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    TransitionScene* t = new TransitionScene();
    if (t->initWithDuration(duration, scene)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene) {
        log("TransitionScene: no incoming scene");
        return false;
    }
    if (!Scene::init()) return false;
    // Negative durations become 0, which makes startEffect finish at once: -2 is stored as 0, 0.5
    // stays 0.5.
    m_fDuration = duration > 0.f ? duration : 0.f;
    m_pInScene = scene;
    m_pInScene->retain();
    m_pOutScene = Director::getInstance()->getRunningScene();
    // Made while another fade runs: what leaves is that fade's incoming scene
    // (the director cuts the running fade short when this one starts).
    if (TransitionScene* running = dynamic_cast<TransitionScene*>(m_pOutScene))
        m_pOutScene = running->getInScene();
    // With nothing on stage yet, an empty scene takes the outgoing role, so the later steps can
    // use m_pOutScene without a null check.
    if (!m_pOutScene) {
        m_pOutScene = Scene::create();
        if (!m_pOutScene) return false;
    }
    m_pOutScene->retain();
    if (m_pInScene == m_pOutScene) {
        log("TransitionScene: incoming and outgoing scene are the same");
        return false;
    }
    return true;
}

// Touches stay off until onExit or abandon turns them on again, so a started transition must end
// through one of the two.
void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    m_pOutScene->onExitTransitionDidStart();
    m_pInScene->onEnter();
    startEffect();
}

void TransitionScene::startEffect() {
    if (m_fDuration <= 0.f) {
        finish();
        return;
    }
    runAction(Sequence::create(DelayTime::create(m_fDuration),
                               CallFunc::create(this, callfunc_selector(TransitionScene::finish)),
                               nullptr));
}

void TransitionScene::hideOutShowIn() {
    m_pInScene->setVisible(true);
    m_pOutScene->setVisible(false);
}

void TransitionScene::finish() {
    // Only the first call reaches replaceScene; a call after abandon stops here too.
    if (m_bFinished) return;
    m_bFinished = true;
    m_pInScene->setVisible(true);
    m_pOutScene->setVisible(false);
    Director::getInstance()->replaceScene(m_pInScene);
}

void TransitionScene::abandon() {
    // Returns early only when the transition has finished and already left the stage. One that
    // called finish but is still running is torn down here.
    if (m_bFinished && !isRunning()) return;
    m_bFinished = true;
    m_pInScene->setVisible(true);
    // Not TransitionScene::onExit: the incoming scene's entering has not finished.
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
    m_pOutScene->onExit();
    m_pOutScene->cleanup();
    Scene::cleanup();  // the effect's own actions: no finish() any more
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
    m_pOutScene->onExit();
    m_pInScene->onEnterTransitionDidFinish();
}

// The incoming scene gets no cleanup here, because it stays on stage after the transition.
void TransitionScene::cleanup() {
    Scene::cleanup();
    if (Director::getInstance()->isSendCleanupToScene()) m_pOutScene->cleanup();
}

void TransitionScene::visit() {
    if (m_bIsInSceneOnTop) {
        m_pOutScene->visit();
        m_pInScene->visit();
    } else {
        m_pInScene->visit();
        m_pOutScene->visit();
    }
    Scene::visit();  // the transition's own children (a curtain) go on top
}

// ---- TransitionFade ----------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    TransitionFade* t = new TransitionFade();
    if (t->initWithDuration(duration, scene, color)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene) {
    return initWithDuration(duration, scene, Color3B::BLACK);
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    setColor(color);
    return true;
}

void TransitionFade::startEffect() {
    const Color3B& color = getColor();
    m_pCurtain = LayerColor::create(Color4B(color.r, color.g, color.b, 0));
    if (!m_pCurtain || m_fDuration <= 0.f) {
        finish();
        return;
    }
    addChild(m_pCurtain, INT_MAX);
    // The incoming scene is drawn above the outgoing one by default, so left visible it would
    // cover it from the first frame.
    m_pInScene->setVisible(false);
    // With a duration of 1 the curtain is opaque at 0.5 s, which hides the swap of the scenes, and
    // clear again at 1 s, when finish runs.
    float half = m_fDuration / 2.f;
    m_pCurtain->runAction(Sequence::create(
        FadeIn::create(half),
        CallFunc::create(this, callfunc_selector(TransitionScene::hideOutShowIn)),
        FadeOut::create(half),
        CallFunc::create(this, callfunc_selector(TransitionScene::finish)), nullptr));
}

void TransitionFade::visit() { TransitionScene::visit(); }

void TransitionFade::onExit() {
    TransitionScene::onExit();
    m_pCurtain = nullptr;  // still a child; freed with the transition
}

}  // namespace engine
