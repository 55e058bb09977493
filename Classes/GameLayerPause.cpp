// Gameplay scene: the pause button and pausing and resuming play. Pausing
// freezes the board and the shot, takes the touches and the menus away and
// opens the pause dialog; the host hears "GamePause" and "GameResume".
#include <box2d/box2d.h>
#include "DynamicMenuItem.h"
#include "GameLayer.h"
#include "GameLayerShared.h"
#include "PauseDialog.h"
#include "StartLayer.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"

using namespace engine;

namespace {
const int kPauseDialogTag = 5;
}  // namespace

void GameLayer::buildPauseButton() {
    DynamicMenuItem* button = DynamicMenuItem::create(frameSprite("pause_normal.png"), frameSprite("pause_select.png"),
                                                      this, menu_selector(GameLayer::pauseCallBack));
    if (!button) return;
    button->setPosition(55, 920);
    m_pPauseMenu = Menu::create();
    m_pPauseMenu->addChild(button, 2);
    m_pPauseMenu->setPosition(0, 0);
    m_pPauseMenu->setEnabled(false);  // switched on when play starts
    addChild(m_pPauseMenu, 3);
}

void GameLayer::setPlayMenusEnabled(bool on) {
    if (m_pPropMenu) m_pPropMenu->setEnabled(on);
    if (m_pPauseMenu) m_pPauseMenu->setEnabled(on);
}

void GameLayer::pauseCallBack(Ref*) {
    if (m_bPaused) {
        resumeGameLayer();
        setGrayBackGroundVisible(false);
        m_bPaused = false;
        // The dialog's own button may be what called us: it must outlive this
        // call, so it goes with the frame's autorelease pool, not at once.
        if (Node* dialog = getChildByTag(kPauseDialogTag)) {
            dialog->retain();
            removeChild(dialog, true);
            dialog->autorelease();
        }
        recordFlowEvent("resume");
        StartLayer::notifyUI(6, "GameResume");
        return;
    }
    if (isDecided() || !m_bGameRunning) return;
    if (PauseDialog* dialog = PauseDialog::create(3, m_ePattern)) {
        dialog->popUp();
        Size win = windowSize();
        dialog->setPosition(win.width * 0.5f, win.height * 0.5f + 450.f);
        addChild(dialog, 5, kPauseDialogTag);
    }
    m_bPaused = true;
    pauseGameLayer();
    setGrayBackGroundVisible(true);
    recordFlowEvent("pause");
    StartLayer::notifyUI(5, "GamePause");
}

void GameLayer::pauseGameLayer() {
    if (!m_bGameRunning) return;
    setAllKinematicVelocity(0.f, false);
    setShooterTouch(false);
    setPlayMenusEnabled(false);
    dropAimInProgress();
    m_bGameRunning = false;
}

void GameLayer::resumeGameLayer() {
    if (m_bGameRunning) return;
    setAllKinematicVelocity(m_fMoveSpeed, m_fMoveSpeed != 0.f);
    setPlayMenusEnabled(true);
    m_bGameRunning = true;
    setShooterTouch(true);
}

// The finger that was aiming lifts while the layer hears no touches: its aim
// would stand on screen and fire on the next touch after the pause.
void GameLayer::dropAimInProgress() {
    m_bFireRequested = false;
    m_ptAimPoint = Vec2(0, 0);
    if (m_pAimLine) {
        m_pAimLine->removeAllChildren();
        m_pAimLine->setVisible(false);
    }
    if (m_bShooterReady || m_bReadyActionRunning) {
        abandonShooterReady();
        playShooterLeisureAction();
    }
}
