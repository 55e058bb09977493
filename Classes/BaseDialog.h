// The base of the in-game dialogs: remembers the level's game mode for a replay
// and slides the dialog into view by its pop mode.
#pragma once
#include "BubbleTypes.h"
#include "engine/Node.h"

class BaseDialog : public engine::Node {
public:
    BaseDialog();
    explicit BaseDialog(short popMode);
    ~BaseDialog() override;
    bool init() override;
    void onEnter() override;

    void setPopMode(short popMode) { m_sPopMode = popMode; }
    short getPopMode() const { return m_sPopMode; }
    // Moves the dialog by (0, -400) in 0.7 s as its pop mode says.
    virtual void popUp();

protected:
    e_GamePattern_Type m_ePattern = e_GamePattern_Story;
    short m_sPopMode = 0;
};
