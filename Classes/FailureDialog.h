// The failure dialog: an animated title and the buttons Return and Replay.
#pragma once
#include "BaseDialog.h"

class FailureDialog : public BaseDialog {
public:
    static FailureDialog* create(short popMode, e_GamePattern_Type pattern);
    ~FailureDialog() override;
    bool init() override;
    void onEnter() override;

    void returnRoomClicked(engine::Ref* sender);
    void againClicked(engine::Ref* sender);

protected:
    FailureDialog(short popMode, e_GamePattern_Type pattern);
};
