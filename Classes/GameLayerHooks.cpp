// Gameplay scene: the steps that belong to the props, the special bubbles, the
// obstacles and the victory/failure flow. Their call sites are in place in the
// set-up, the frame cycle and the landing; the rules themselves come with the
// next steps, so each of these does nothing yet.
#include "GameLayer.h"

void GameLayer::cobWebDetect() {}                             // comes with the special bubbles step
void GameLayer::bombDetect() {}                               // comes with the special bubbles step
void GameLayer::frozenDetect(int, int) {}                     // comes with the special bubbles step
bool GameLayer::needleDetect(int, int) { return false; }     // comes with the special bubbles step
bool GameLayer::magneticDetect(int, int) { return false; }   // comes with the special bubbles step
void GameLayer::initFrozenRuption() {}                        // comes with the special bubbles step
void GameLayer::refreshBombDelayTime(float) {}                // comes with the special bubbles step
