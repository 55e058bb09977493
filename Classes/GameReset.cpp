// The game's one reset point: every game-wide singleton and counter goes back to
// its state at load, so a test (or a host starting over) never sees a previous run.
#include "GameReset.h"
#include "GameEffects.h"
#include "GameGlobals.h"
#include "ParticleManager.h"
#include "StartLayer.h"
#include "UserData.h"
#include "XmlManager.h"

void resetGameState() {
    resetGameGlobals();
    resetAnimationFrameLog();
    XmlManager::destroyInstance();
    ParticleManager::destroyInstance();
    StartLayer::isFirstIn = true;
    // A new run has read nothing from the database yet.
    resetUserDataState();
}
