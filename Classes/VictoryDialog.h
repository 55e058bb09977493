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

protected:
    VictoryDialog(short popMode, int stars, e_GamePattern_Type pattern);
    int m_iCurScore = 0;
    Number* m_pScoreNumber = nullptr;
    int m_dStarsNum = 0;
};
