// The pause dialog: its picture and three buttons; Continue hands back to the
// gameplay layer, which closes the dialog and resumes play.
#include "PauseDialog.h"
#include "DynamicMenuItem.h"
#include "GameLayer.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"

using namespace engine;

PauseDialog::PauseDialog(short popMode, e_GamePattern_Type pattern) : BaseDialog(popMode) { m_ePattern = pattern; }
PauseDialog::~PauseDialog() = default;

PauseDialog* PauseDialog::create(short popMode, e_GamePattern_Type pattern) {
    PauseDialog* dialog = new PauseDialog(popMode, pattern);
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool PauseDialog::init() {
    if (!BaseDialog::init()) return false;
    addFrameSprite("pause_bg.png", 0.f, 0.f);
    m_pReturnItem = makeButton("return_room_normal.png", nullptr, -110.f, -20.f,
                               menu_selector(PauseDialog::returnRoomClicked));
    m_pAgainItem = makeButton("agame_normal.png", nullptr, 110.f, -20.f, menu_selector(PauseDialog::againClicked));
    m_pContinueItem = makeButton("dlg_pause_normal.png", nullptr, 0.f, -20.f, menu_selector(PauseDialog::pauseCallBack));
    if (!m_pReturnItem || !m_pAgainItem || !m_pContinueItem) return false;
    m_pReturnItem->setScale(0.85f);
    m_pAgainItem->setScale(0.85f);
    Menu* menu = Menu::createWithArray({m_pReturnItem, m_pAgainItem, m_pContinueItem});
    menu->setPosition(0.f, 0.f);
    addChild(menu, 1);
    return true;
}

void PauseDialog::onEnter() { BaseDialog::onEnter(); }
void PauseDialog::returnRoomClicked(Ref*) { returnToLevelSelection(); }
void PauseDialog::againClicked(Ref*) { replayLevel(); }

GameLayer* PauseDialog::findGameLayer() const {
    for (Node* node = getParent(); node; node = node->getParent())
        if (GameLayer* layer = dynamic_cast<GameLayer*>(node)) return layer;
    return GameLayer::findIn(Director::getInstance()->getRunningScene());
}

void PauseDialog::pauseCallBack(Ref* sender) {
    // The layer removes this dialog while we are still inside its button's
    // call-back: keep it alive until the frame's pool drains.
    retain();
    autorelease();
    if (GameLayer* layer = findGameLayer()) {
        layer->pauseCallBack(sender);
        return;
    }
    // Shown without a gameplay layer (a preview): Continue just closes it.
    log("PauseDialog: no gameplay layer to resume; closing the dialog");
    removeFromParent();
}
