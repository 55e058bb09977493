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
void GameLayer::playSpriteLeisureAction(float) {}             // comes with the flow step
void GameLayer::playDialogAction(float) {}                    // comes with the flow step
void GameLayer::judgeIsNearRedLine() {}                       // comes with the flow step
void GameLayer::judgeIsVictory() {}                           // comes with the flow step
void GameLayer::judgeIsFailure() {}                           // comes with the flow step
void GameLayer::pauseCallBack(engine::Ref*) {}                // comes with the pause step

// The banner comes with the flow step; the count lets tests see the trigger.
void GameLayer::playLeftTenShootBubble() { ++m_iLeftTenWarnings; }
