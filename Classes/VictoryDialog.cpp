// The victory dialog. For now it only keeps its numbers.
#include "VictoryDialog.h"

VictoryDialog::VictoryDialog(short popMode, int stars, e_GamePattern_Type pattern)
    : BaseDialog(popMode), m_dStarsNum(stars) {
    m_ePattern = pattern;
}
VictoryDialog::~VictoryDialog() = default;

VictoryDialog* VictoryDialog::create(short popMode, int stars, e_GamePattern_Type pattern) {
    VictoryDialog* dialog = new VictoryDialog(popMode, stars, pattern);
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool VictoryDialog::init() { return BaseDialog::init(); }
void VictoryDialog::onEnter() { BaseDialog::onEnter(); }
void VictoryDialog::setCurScore(int score) { m_iCurScore = score; }
void VictoryDialog::setHistoryScore(int) {}
void VictoryDialog::setCurLevel() {}
void VictoryDialog::setStars() {}
void VictoryDialog::returnRoomClicked(engine::Ref*) {}
void VictoryDialog::againClicked(engine::Ref*) {}
void VictoryDialog::nextLevelClicked(engine::Ref*) {}
