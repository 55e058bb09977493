// The logo scene's background loader. It lives as long as it has work: the
// scheduler holds it while its step is scheduled, and the step stays scheduled
// until the last completion has come back, so a logo scene that is replaced
// while a texture is still decoding frees nothing the completion needs.
#include "LoadResources.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {
constexpr float kStepInterval = 0.3f;
}

LoadResources* LoadResources::create() {
    LoadResources* loader = new LoadResources();
    loader->autorelease();
    return loader;
}

void LoadResources::addResources(const char* name) {
    if (!name || !*name) {
        log("LoadResources: empty resource name ignored");
        return;
    }
    m_qPending.push(name);
    m_iResourcesCount += 1;
}

void LoadResources::start() {
    if (m_bStarted) return;
    m_bStarted = true;
    Director::getInstance()->getScheduler()->scheduleSelector(schedule_selector(LoadResources::LoadResourceStep),
                                                              this, kStepInterval, false);
}

void LoadResources::LoadResourceStep(float) {
    if (m_qPending.empty()) {
        // Requests still out keep the step (and with it this object) alive.
        if (m_qLoading.empty())
            Director::getInstance()->getScheduler()->unscheduleSelector(
                schedule_selector(LoadResources::LoadResourceStep), this);
        return;
    }
    std::string name = m_qPending.front();
    m_qPending.pop();
    m_qLoading.push(name);
    // The texture cache holds this object until the completion has run.
    TextureCache::getInstance()->addImageAsync(name + ".png", this,
                                               static_cast<SEL_CallFuncO>(&LoadResources::LoadResocureCallBack));
}

void LoadResources::LoadResocureCallBack(Ref* texture) {
    if (m_qLoading.empty()) return;  // completions come in request order, one per request
    std::string name = m_qLoading.front();
    m_qLoading.pop();
    if (auto* tex = dynamic_cast<Texture2D*>(texture)) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name + ".plist", tex);
        retainProgress();
    } else {
        log("LoadResources: texture %s.png could not be loaded; its frames are skipped", name.c_str());
    }
    // The start-up benchmark times the launch up to this line.
    if (isIdle()) log("LoadResources: done, %d of %d loaded", m_iLoadProgress, m_iResourcesCount);
}

void LoadResources::retainProgress() { m_iLoadProgress += 1; }
