// Gameplay scene: the steps that belong to the props, the special bubbles, the
// obstacles and the victory/failure flow. Their call sites are in place in the
// set-up, the frame cycle and the landing; the rules themselves come with the
// next steps, so each of these does nothing yet.
#include "GameLayer.h"

bool GameLayer::propDetect(int, int) { return false; }       // comes with the props step
void GameLayer::addObstacles() {}                             // comes with the obstacles step
void GameLayer::playSpriteLeisureAction(float) {}             // comes with the flow step
void GameLayer::playDialogAction(float) {}                    // comes with the flow step
void GameLayer::judgeIsNearRedLine() {}                       // comes with the flow step
void GameLayer::judgeIsVictory() {}                           // comes with the flow step
void GameLayer::judgeIsFailure() {}                           // comes with the flow step
void GameLayer::updatePropsCount() {}                         // comes with the props step
void GameLayer::pauseCallBack(engine::Ref*) {}                // comes with the pause step

// The banner comes with the flow step; the count lets tests see the trigger.
void GameLayer::playLeftTenShootBubble() { ++m_iLeftTenWarnings; }
