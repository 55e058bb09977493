// The pause dialog: the buttons Return, Replay and Continue.
#pragma once
#include "BaseDialog.h"

class PauseDialog : public BaseDialog {
public:
    static PauseDialog* create(short popMode, e_GamePattern_Type pattern);
    ~PauseDialog() override;
    bool init() override;
    void onEnter() override;

    void returnRoomClicked(engine::Ref* sender);
    void againClicked(engine::Ref* sender);
    void pauseCallBack(engine::Ref* sender);

protected:
    PauseDialog(short popMode, e_GamePattern_Type pattern);
};
