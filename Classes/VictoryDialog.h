// The victory dialog: stars, score, coins earned, story and level number, and
// the buttons Return, Next and Replay.
#pragma once
#include "BaseDialog.h"

class Number;

class VictoryDialog : public BaseDialog {
public:
    static VictoryDialog* create(short popMode, int stars, e_GamePattern_Type pattern);
    ~VictoryDialog() override;
    bool init() override;
    void onEnter() override;

    void setCurScore(int score);
    void setHistoryScore(int value);
    void setCurLevel();
    void setStars();
    int getCurScore() const { return m_iCurScore; }
    int getStarsNum() const { return m_dStarsNum; }

    void returnRoomClicked(engine::Ref* sender);
    void againClicked(engine::Ref* sender);
    void nextLevelClicked(engine::Ref* sender);

    // ---- dialog content ----
    // A star has landed: the dialog pulses, the star bursts and chimes.
    void actionFinishedCallBack(engine::Node* node, void* data);
    engine::MenuItem* getReturnButton() const { return m_pReturnItem; }
    engine::MenuItem* getNextButton() const { return m_pNextItem; }
    engine::MenuItem* getAgainButton() const { return m_pAgainItem; }
    Number* getScoreNumber() const { return m_pScoreNumber; }

    static constexpr int kTagScoreNumber = 2000;
    static constexpr int kTagCoinNumber = 2001;
    static constexpr int kTagMenu = 2002;
    static constexpr int kTagStoryLabel = 2003;
    static constexpr int kTagLevelLabel = 2004;
    static constexpr int kTagLevelDash = 2005;
    // The stars carry kTagStar + 1 (left), + 2 (centre), + 3 (right).
    static constexpr int kTagStar = 3000;
    static constexpr int kPulseActionTag = 0xD2;

protected:
    VictoryDialog(short popMode, int stars, e_GamePattern_Type pattern);
    void popUpFinishedCallBack() override;

    int m_iCurScore = 0;
    Number* m_pScoreNumber = nullptr;
    int m_dStarsNum = 0;
    engine::MenuItem* m_pReturnItem = nullptr;
    engine::MenuItem* m_pNextItem = nullptr;
    engine::MenuItem* m_pAgainItem = nullptr;
};
