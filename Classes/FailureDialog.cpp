// The failure dialog: its picture, the two buttons and the title that drops in
// and then plays its 22 frames once.
#include "FailureDialog.h"
#include "DynamicMenuItem.h"
#include "GameEffects.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

using namespace engine;

// Builds the whole dialog in init() and starts the title's action there, so nothing has to be
// triggered later. The buttons only pass on to the inherited returnToLevelSelection() and
// replayLevel(). The pattern is stored before init() runs.
FailureDialog::FailureDialog(short popMode, e_GamePattern_Type pattern) : BaseDialog(popMode) { m_ePattern = pattern; }
FailureDialog::~FailureDialog() = default;

FailureDialog* FailureDialog::create(short popMode, e_GamePattern_Type pattern) {
    FailureDialog* dialog = new FailureDialog(popMode, pattern);
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool FailureDialog::init() {
    if (!BaseDialog::init()) return false;
    addFrameSprite("rescue_failure_bg.png", 0.f, 0.f);

    m_pReturnItem = makeButton("return_room_gray.png", "return_room_select.png", -110.f, -120.f,
                               menu_selector(FailureDialog::returnRoomClicked));
    m_pAgainItem = makeButton("again_gray.png", "again_select.png", 110.f, -120.f,
                              menu_selector(FailureDialog::againClicked));
    // The dialog is useless without both buttons: create() then deletes it and returns nullptr,
    // which callers must expect.
    if (!m_pReturnItem || !m_pAgainItem) return false;
    Menu* menu = Menu::createWithArray({m_pReturnItem, m_pAgainItem});
    // With the menu at the origin, the buttons' offsets of 110 to either side and 120 down count
    // from the dialog's own origin.
    menu->setPosition(0.f, 0.f);
    addChild(menu, 1);

    m_pTitle = addFrameSprite("rescue_failure_word0001.png", 0.f, 600.f, 2);
    // The title falls from y 600 to 150, then plays its frames; if none exists, a wait of the same
    // length takes their place.
    m_pTitle->runAction(Sequence::create(
        EaseSineIn::create(MoveTo::create(kTitleDropDuration, Vec2(0.f, 150.f))),
        frameAnimateOrWait("rescue_failure_word%04d.png", 1, kTitleFrames, kTitleFrameDelay), nullptr));
    return true;
}

void FailureDialog::onEnter() { BaseDialog::onEnter(); }
// The sender goes unused, and must stay so: the gameplay scene's back key calls this with nullptr.
void FailureDialog::returnRoomClicked(Ref*) { returnToLevelSelection(); }
void FailureDialog::againClicked(Ref*) { replayLevel(); }
