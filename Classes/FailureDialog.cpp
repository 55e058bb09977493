// The failure dialog: an animated title and the buttons Return and Replay. For now it is an empty node.
#include "FailureDialog.h"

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

bool FailureDialog::init() { return BaseDialog::init(); }
void FailureDialog::onEnter() { BaseDialog::onEnter(); }
void FailureDialog::returnRoomClicked(engine::Ref*) {}
void FailureDialog::againClicked(engine::Ref*) {}

