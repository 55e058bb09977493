// The game's reset points: every game-wide singleton, counter and seam back to
// its state at load, so a test (or a host starting over) never sees a previous run.
#include "GameReset.h"
#include "GameEffects.h"
#include "GameGlobals.h"
#include "LogoLayer.h"
#include "NativeEventSink.h"
#include "ParticleManager.h"
#include "StartLayer.h"
#include "UserData.h"
#include "XmlManager.h"
#include "engine/Director.h"
#include "engine/EngineReset.h"

void resetGameState() {
    resetGameGlobals();
    resetAnimationFrameLog();
    XmlManager::destroyInstance();
    ParticleManager::destroyInstance();
    StartLayer::isFirstIn = true;
    resetNativeEventNotice();
    // A new run has read nothing from the database yet, and loads and saves it
    // for real until a test installs its stand-ins again. (The title's event
    // observer only listens, and is its installer's to remove, as the log sink.)
    resetUserDataState();
    StartLayer::setUserDataSaver(nullptr);
    LogoLayer::setUserDataLoader(nullptr);
}

void resetApplication() {
    engine::Director::purge();
    resetGameState();
    engine::resetEngine();
}
