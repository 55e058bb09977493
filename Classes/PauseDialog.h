// The pause dialog: the buttons Return, Replay and Continue.
#pragma once
#include "BaseDialog.h"

class GameLayer;

class PauseDialog : public BaseDialog {
public:
    static PauseDialog* create(short popMode, e_GamePattern_Type pattern);
    ~PauseDialog() override;
    bool init() override;
    void onEnter() override;

    void returnRoomClicked(engine::Ref* sender);
    void againClicked(engine::Ref* sender);
    void pauseCallBack(engine::Ref* sender);

    // ---- dialog content ----
    engine::MenuItem* getReturnButton() const { return m_pReturnItem; }
    engine::MenuItem* getAgainButton() const { return m_pAgainItem; }
    engine::MenuItem* getContinueButton() const { return m_pContinueItem; }

protected:
    PauseDialog(short popMode, e_GamePattern_Type pattern);
    // The gameplay layer the dialog pauses: its nearest ancestor of that kind, or
    // the running scene's.
    GameLayer* findGameLayer() const;

    engine::MenuItem* m_pReturnItem = nullptr;
    engine::MenuItem* m_pAgainItem = nullptr;
    engine::MenuItem* m_pContinueItem = nullptr;
};
