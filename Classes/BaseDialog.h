// The base of the in-game dialogs: remembers the level's game mode for a replay
// and slides the dialog into view by its pop mode.
#pragma once
#include "BubbleTypes.h"
#include "engine/Node.h"

class DynamicMenuItem;
namespace engine {
class MenuItem;
class Scene;
class Sprite;
}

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

    e_GamePattern_Type getPattern() const { return m_ePattern; }

    // ---- dialog buttons and slide ----
    static constexpr float kPopUpDuration = 0.7f;
    static constexpr float kPopUpDistance = 400.f;
    static constexpr int kPopUpActionTag = 0xD1;
    static constexpr float kSceneFadeDuration = 1.f;

protected:
    // Runs when the slide of a mode that calls back (5) has ended.
    virtual void popUpFinishedCallBack() {}

    // The scene-changing buttons. Each acts only while the scene-change gate is
    // open, closes it when the change starts (the next scene opens it again once
    // its fade is over) and reopens it when there is nothing to change to.
    // Return: the menu music, then level selection.
    bool returnToLevelSelection();
    // Replay: a new gameplay scene of the same mode.
    bool replayLevel();
    // Next: the following level of the story.
    bool playNextLevel();
    // Fades to `next`; with no scene the gate reopens and the dialog stays.
    static bool fadeTo(engine::Scene* next, const char* what);

    // A picture from the loaded sheets, placed on the dialog.
    engine::Sprite* addFrameSprite(const char* frame, float x, float y, int z = 0);
    // A bouncing button at (x, y); with no own selected picture the normal one
    // is passed for both, which leaves the button with the bounce alone.
    DynamicMenuItem* makeButton(const char* normalFrame, const char* selectedFrame, float x, float y,
                                engine::SEL_MenuHandler selector);

    e_GamePattern_Type m_ePattern = e_GamePattern_Story;
    short m_sPopMode = 0;
};
