// The pause dialog: the buttons Return, Replay and Continue. For now it is an empty node.
#include "PauseDialog.h"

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

bool PauseDialog::init() { return BaseDialog::init(); }
void PauseDialog::onEnter() { BaseDialog::onEnter(); }
void PauseDialog::returnRoomClicked(engine::Ref*) {}
void PauseDialog::againClicked(engine::Ref*) {}
void PauseDialog::pauseCallBack(engine::Ref*) {}

