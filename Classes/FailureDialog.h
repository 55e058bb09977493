// The failure dialog: an animated title and the buttons Return and Replay.
#pragma once
#include "BaseDialog.h"

// Shows a lost level's outcome with two buttons and a title. Instances come from create, as the
// constructor is protected and the getters return null until init has built the content. The
// constants here set the title's timing.
class FailureDialog : public BaseDialog {
public:
    static FailureDialog* create(short popMode, e_GamePattern_Type pattern);
    ~FailureDialog() override;
    bool init() override;
    void onEnter() override;

    void returnRoomClicked(engine::Ref* sender);
    void againClicked(engine::Ref* sender);

    // ---- dialog content ----
    engine::MenuItem* getReturnButton() const { return m_pReturnItem; }
    engine::MenuItem* getAgainButton() const { return m_pAgainItem; }
    engine::Sprite* getTitle() const { return m_pTitle; }
    // Must match the numbered pictures: init looks up 0001 to 0022.
    static constexpr int kTitleFrames = 22;
    static constexpr float kTitleFrameDelay = 0.07f;
    static constexpr float kTitleDropDuration = 1.f;

protected:
    FailureDialog(short popMode, e_GamePattern_Type pattern);
    engine::MenuItem* m_pReturnItem = nullptr;
    engine::MenuItem* m_pAgainItem = nullptr;
    engine::Sprite* m_pTitle = nullptr;
};
